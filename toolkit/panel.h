// A container with a raised one-pixel bevel; aligned children share the area inside the bevel.
#pragma once

#include "toolkit/win_control.h"

namespace toolkit {

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);
  static constexpr int kBevelWidth = 1;

  // Without its bevel the panel's children take its whole area (a picture filling the screen).
  bool Bevel() const { return bevel_; }
  void SetBevel(bool shown);

  TRect AdjustedClientRect() const override;
  NativeWidget CreateNativeWidget(const TCreateParams& params) override;

 private:
  // Drawn after the panel's own painting; lets GTK go on.
  bool DrawBevel(GtkWidget* widget, GdkEventExpose* event);
  bool bevel_ = true;
};

}  // namespace toolkit
