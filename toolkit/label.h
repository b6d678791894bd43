// A line of text; with AutoSize its width follows the text.
#pragma once

#include "toolkit/win_control.h"

namespace toolkit {

class TLabel : public TWinControl {
 public:
  explicit TLabel(TComponent* owner);

  bool AutoSize = true;
  bool ParentColor = true;

  // The width the text needs, in pixels.
  int TextWidth();

  NativeWidget CreateNativeWidget(const TCreateParams& params) override;

 protected:
  void CaptionChanged() override;
  void HandleCreated() override;

 private:
  void AdjustSize();
};

}  // namespace toolkit
