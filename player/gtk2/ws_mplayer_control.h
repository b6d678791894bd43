// The native video surface of the player control on GTK 2: a bare event box with an X window of its
// own, into which MPlayer draws. Only its "destroy" signal is connected.
#pragma once

#include <cstdint>

#include "toolkit/widget_set.h"

namespace player {

class TWSMPlayerControl : public toolkit::TGtk2WSWinControl {
 public:
  GtkWidget* CreateHandle(toolkit::TWinControl& control, const toolkit::TCreateParams& params) override;
  void DestroyHandle(toolkit::TWinControl& control) override;
  static TWSMPlayerControl& Instance();
};

// Realizes the control's surface when it sits in a top-level window; true when it has an X window.
bool RealizeSurface(toolkit::TWinControl& control);
// The X window id of the control's realized surface (0 when it has none).
std::uint64_t SurfaceWindowId(toolkit::TWinControl& control);

}  // namespace player
