// The main window's look and limits, which the layout leaves to us: the font and the button padding
// that let every caption be read whole in the layout's fixed 75 x 25 buttons and keep a time label
// ("hh:nn:ss,zzz") off the track bar, and the smallest size the window can be given.
#pragma once

#include "toolkit/form.h"

namespace app {

// The font of the window's buttons, labels and message bar.
inline constexpr const char* kWindowFont = "Sans 7";

// The smallest size the window offers. It is no guard for MPlayer, which crashes drawing into a window
// a few pixels across: the player view never hands it a window smaller than it survives, whatever
// the window's size or the bars shown (player/gtk2/video_window.h). The window's width keeps the whole
// button row (the last button ends at 507) and with it both time labels apart; its height leaves the
// view a picture one can see.
inline constexpr int kMinimumViewHeight = 48;
inline constexpr int kMinimumWindowWidth = 512;
// The two bars of 50 and the view's 1-pixel bevel above and below.
inline constexpr int kMinimumWindowHeight = 50 + 50 + 2 + kMinimumViewHeight;

// Gives the form (named "Form1") its look and its minimum size; before its widgets are made.
void ApplyWindowLook(toolkit::TForm& form);

}  // namespace app
