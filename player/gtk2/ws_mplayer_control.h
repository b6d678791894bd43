// The native video surface of the player control on GTK 2: a bare event box with an X window of its
// own, holding the video window into which MPlayer draws (player/gtk2/video_window.h). Its "destroy"
// signal releases the widget record; the video window follows its realization and allocation.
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

// Realizes the control's surface when it sits in a top-level window; true when it has its video window.
bool RealizeSurface(toolkit::TWinControl& control);
// The X window id of the video window of the control's realized surface, the one MPlayer draws into
// (0 when it has none).
std::uint64_t SurfaceWindowId(toolkit::TWinControl& control);

}  // namespace player
