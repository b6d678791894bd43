// Text the view shows in place of a picture, for a file that has none: MPlayer draws nothing into its
// window then (it never opens its video output), so the program draws the text there itself, centred,
// white on the black background. The window's content is drawn on demand only: again after every
// clearing and whenever the X server exposes part of it.
#pragma once

#include <functional>
#include <string>

#include "toolkit/win_control.h"

namespace player {

// Clears the video window, then draws `text` in its middle: the first line (a title) larger and bold,
// the others below it, each ending in an ellipsis when it is wider than the view. Plain text: nothing
// in it is read as markup. Nothing is drawn for an empty text or a surface without its video window.
void DrawViewCaption(toolkit::TWinControl& control, const std::string& text);

// Calls `exposed` whenever part of the video window must be drawn again (the X server has cleared it to
// the background). The call lives as long as the surface widget.
void WatchVideoWindowExposed(toolkit::TWinControl& control, std::function<void()> exposed);

}  // namespace player
