// A push button; OnClick comes when it is clicked.
#pragma once

#include "toolkit/win_control.h"

namespace toolkit {

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  // What a click does: raises OnClick.
  void Click();

  NativeWidget CreateNativeWidget(const TCreateParams& params) override;
  void ConnectStandardSignals(GtkWidget* top) override;

 protected:
  void CaptionChanged() override;
};

}  // namespace toolkit
