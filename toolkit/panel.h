// A container with a raised one-pixel bevel; aligned children share the area inside the bevel.
#pragma once

#include "toolkit/win_control.h"

namespace toolkit {

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);
  static constexpr int kBevelWidth = 1;

  TRect AdjustedClientRect() const override;
  NativeWidget CreateNativeWidget(const TCreateParams& params) override;
};

}  // namespace toolkit
