// What the video surface does when the view changes size. MPlayer paints only its picture,
// not the bands beside it, and while paused it paints nothing at all: the surface and its video window
// are black and cleared whole at every new size (no strip of an older, larger picture stays beside the
// new one), and the control is told, so that it can have a paused picture drawn again and clear the
// bands once more when MPlayer has taken the new size.
#pragma once

#include <functional>

#include "toolkit/win_control.h"

namespace player {

// Makes the run-time surface of `control` black and clears it whole at every size change, then calls
// `resized`. The call lives as long as the surface widget.
void WatchSurfaceSize(toolkit::TWinControl& control, std::function<void()> resized);

// Clears the whole video window to black. The X server has done it when this returns, so that it
// never lands on what MPlayer draws after a command written next.
void ClearVideoWindow(toolkit::TWinControl& control);

}  // namespace player
