// The X window MPlayer draws into: a child window of the surface, as large as the surface but never
// smaller than a size MPlayer survives. MPlayer ("-vo x11 -zoom -fs") crashes with signal 11 in
// decode_video when the picture it scales to its window gets a few pixels wide or high: with 4:3,
// 16:9 and portrait clips, windows 5 pixels wide or less (5x198, 5x5) or 4 pixels high or less (598x3
// with a 4:3 clip, 598x4 with a portrait one) killed it, and 6x6 and more never did. The surface may
// be given any size (a bar above it, a window made small from outside); below the minimum the video
// window keeps the minimum, centred on the surface, whose own window clips it: the view shows the
// middle of the picture, cut, not shrunk.
#pragma once

#include <gtk/gtk.h>

namespace player {

// Ten times the largest size that killed MPlayer; a 16:9 or portrait picture in it is still 36
// pixels across.
inline constexpr int kMinimumVideoWidth = 64;
inline constexpr int kMinimumVideoHeight = 64;

// Where the video window lies inside a surface of the given size.
GdkRectangle VideoWindowGeometry(int surfaceWidth, int surfaceHeight);

// Gives the surface widget (an event box with a window of its own) its video window: made when the
// surface is realized, placed again at every allocation, destroyed when it is unrealized. The video
// window takes the surface's events and background, so GTK handles the pointer over it as over the
// surface, and MPlayer cannot take the pointer's buttons for itself.
void AttachVideoWindow(GtkWidget* surface);

// The surface's video window, or null while it is not realized.
GdkWindow* VideoWindowOf(GtkWidget* surface);

}  // namespace player
