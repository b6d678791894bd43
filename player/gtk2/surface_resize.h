// What the video surface does when the view changes size. MPlayer paints only its picture, not the
// bands beside it, and while paused it paints nothing at all: the surface and its video window are
// black and cleared whole at every new size (no strip of an older, larger picture stays beside the new
// one), and the control is told, so that it can have a paused picture drawn again.
#pragma once

#include <functional>

#include "toolkit/win_control.h"

namespace player {

// Makes the run-time surface of `control` black and clears it whole at every size change, then calls
// `resized`. The call lives as long as the surface widget.
void WatchSurfaceSize(toolkit::TWinControl& control, std::function<void()> resized);

}  // namespace player
