// Text the view shows in place of a picture, for a file that has none: MPlayer draws nothing into its
// window then (it never opens its video output), so the program draws the text there itself, centred,
// white on the black background, under the file's cover when it has one. The window's content is drawn
// on demand only: again after every clearing and whenever the X server exposes part of it.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <functional>
#include <memory>
#include <string>

#include "toolkit/win_control.h"

namespace player {

// A picture shown above the caption (a sound file's cover): one shared reference to a GdkPixbuf.
using ViewPicture = std::shared_ptr<GdkPixbuf>;
// Takes over the reference `pixbuf` holds; none for nullptr.
ViewPicture AdoptViewPicture(GdkPixbuf* pixbuf);

// Clears the video window, then draws `text` in its middle: the first line (a title) larger and bold,
// the others below it, each ending in an ellipsis when it is wider than the view. Plain text: nothing
// in it is read as markup. With a `picture`, the picture goes above the text, scaled to the room the
// text leaves, and the two are centred together; a view too low for it shows the text alone. Nothing
// is drawn for an empty text or a surface without its video window.
void DrawViewCaption(toolkit::TWinControl& control, const std::string& text, const ViewPicture& picture = {});

// Calls `exposed` whenever part of the video window must be drawn again (the X server has cleared it to
// the background). The call lives as long as the surface widget.
void WatchVideoWindowExposed(toolkit::TWinControl& control, std::function<void()> exposed);

}  // namespace player
