// A horizontal slider of whole numbers that writes its value beside the thumb. The text comes from
// ValueText when set (a unit, or a word for a state such as "muet"), else the number itself.
#pragma once

#include <functional>
#include <string>

#include "toolkit/track_bar.h"

namespace toolkit {

class TScale : public TTrackBar {
 public:
  explicit TScale(TComponent* owner);

  std::function<std::string(int Value)> ValueText;
  // The text shown now.
  std::string DisplayedText() const;
  // Redraws the text after ValueText's answer changed without the value changing.
  void RefreshText();
  // How far the arrow keys and the wheel over the scale itself move it.
  void SetStep(int step);

  NativeWidget CreateNativeWidget(const TCreateParams& params) override;
  void ConnectStandardSignals(GtkWidget* top) override;

 private:
  int step_ = 1;
};

}  // namespace toolkit
