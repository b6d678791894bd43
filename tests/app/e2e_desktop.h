// The desktop as a person sees and handles it: top-level windows found by owner and title, what the
// screen shows in a rectangle, whether a text appears there, and mouse and keyboard input made
// through the X server (xdotool, XTEST) so that it reaches the program like a person's own.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/gtk_test_support.h"

namespace e2e {

using XWindow = unsigned long;

struct Rect {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  // A rectangle at (x, y) inside this one, in screen coordinates.
  Rect Sub(int x, int y, int w, int h) const { return {X + x, Y + y, w, h}; }
  int CenterX() const { return X + W / 2; }
  int CenterY() const { return Y + H / 2; }
};

// A viewable top-level window of process `pid` whose title is `title`, or 0.
XWindow FindTopLevel(pid_t pid, const std::string& title);
// The window's title as the window manager reads it (UTF-8), "" when it has none or is gone.
std::string WindowTitle(XWindow window);
// Where the window's client area lies on the screen.
Rect ScreenRect(XWindow window);
// Puts the window above the others, as a window manager does when it is clicked.
void Raise(XWindow window);
// Gives the window the keyboard focus, as a window manager does for a newly shown dialog.
void Focus(XWindow window);
// Asks the window to close, as a window manager does when its close button is pressed.
void RequestClose(XWindow window);

// What the screen shows inside `area`; empty when the area does not lie on the screen.
testsupport::Pixels Grab(const Rect& area);
// Writes what the screen shows inside `area` to a PNG file; false when that fails.
bool SavePng(const Rect& area, const std::string& path);

// Reads texts off the screen by comparison: a text counts as shown when the dark pixels of a label
// with that text, rendered here in the window's font, reappear pixel for pixel somewhere in the
// image. Rendered labels are kept for the next question.
class TextFinder {
 public:
  // What the texts are drawn on: the grey of windows, menus and labels, or the white of lists. The
  // anti-aliased edges of the glyphs are lighter on white, and fewer of their pixels count as dark.
  enum class Ground { Window, List };
  // Texts drawn in `font`: the main window's by default; empty for the desktop's own font, which menus
  // and other windows use.
  explicit TextFinder(std::string font, Ground ground = Ground::Window);
  TextFinder();

  bool Shows(const testsupport::Pixels& image, const std::string& text);
  // The first of `texts` that the image shows, or "".
  std::string FirstShown(const testsupport::Pixels& image, const std::vector<std::string>& texts);
  // Where the image shows `text`: the middle of its dark pixels, in the image's coordinates.
  std::optional<std::pair<int, int>> Where(const testsupport::Pixels& image, const std::string& text);

 private:
  struct Glyphs {
    int Width = 0;
    int Height = 0;
    std::vector<bool> Ink;  // Width * Height, cropped to the dark pixels' bounds
  };
  const Glyphs& Reference(const std::string& text);
  // Where `text` is among the dark pixels `ink` of an image `width` by `height`.
  std::optional<std::pair<int, int>> Find(const std::vector<bool>& ink, int width, int height, const std::string& text);
  std::string font_;
  Ground ground_;
  std::map<std::string, Glyphs> references_;
};

// Input through xdotool; each returns false when xdotool fails.
bool Click(int x, int y);
// A click of the third button, which opens context menus.
bool RightClick(int x, int y);
// Several clicks at one place, sent in one go as a quick person does.
bool Clicks(int x, int y, int count);
bool Keys(const std::string& keys);
bool Type(const std::string& text);
// Presses the left button at the first point, moves through the others and releases at the last.
bool Drag(const std::vector<std::pair<int, int>>& path);
// The same in steps, for a drag that the program answers between them (GTK's drag and drop, whose
// messages go through the X server): the left button pressed at a point, the pointer moved, the
// button released where the pointer is.
bool PressAt(int x, int y);
bool MoveTo(int x, int y);
bool Release();

}  // namespace e2e
