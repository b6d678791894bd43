// Shared set-up of the surface tests: a shown form whose client area is one player control, and what
// /proc tells about the player's process (the debug log is caught with testsupport::DebugLogCapture).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

struct _XDisplay;

#include "player/mplayer_control.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/gtk_test_support.h"
#include "tests/support/process_probe.h"
#include "toolkit/form.h"

namespace surfacetest {

// The view has the clip's own size, so that sixteen of them tile the 1280x1024 test screen.
inline constexpr int kViewWidth = 320;
inline constexpr int kViewHeight = 240;

// Each test puts its form on a screen tile of its own (index 1 to 15, four tiles a row), so that the
// tests of this program never stack their windows. The tests that read pixels back run on an X display
// of their own (surface.cmake): on the shared one another program's window could cover theirs.
struct ScreenTile {
  int Index;
};

// A form holding one player control of type `Control` aligned to its whole client area.
template <class Control = player::TMPlayerControl>
class PlayerForm {
 public:
  explicit PlayerForm(ScreenTile tile, bool designing = false) {
    Form->SetBounds((tile.Index % 4) * kViewWidth, (tile.Index / 4) * kViewHeight, kViewWidth, kViewHeight);
    View = Form->template Make<Control>();
    if (designing) View->SetDesigning(true);
    View->SetParent(Form.get());
    View->SetAlign(toolkit::TAlign::alClient);
  }

  // Shows the form; true once the view's window is mapped at the form's full client size.
  bool Show();

  toolkit::Owned<toolkit::TForm> Form = toolkit::MakeComponent<toolkit::TForm>();
  Control* View = nullptr;
};

// Whether the control's native window is on screen with the given size.
bool SurfaceShown(toolkit::TWinControl& control, int width, int height);
// The X window id of the control's GDK window (0 without one), read here independently of the control:
// what the view shows.
std::uint64_t SurfaceXid(toolkit::TWinControl& control);
// The X window id of the one child window of the control's GDK window (0 without one): the window
// MPlayer is handed to draw into.
std::uint64_t VideoXid(toolkit::TWinControl& control);

template <class Control>
bool PlayerForm<Control>::Show() {
  Form->Show();
  return testsupport::WaitUntil([&] { return SurfaceShown(*View, kViewWidth, kViewHeight); });
}

// How many lines of `text` are exactly `line`.
int CountLines(const std::string& text, const std::string& line);
// How many lines of `text` begin with `prefix`.
int CountLinesStartingWith(const std::string& text, const std::string& prefix);

// The address of a widget as the surface's debug line writes it.
std::string HexAddress(const void* address);

// The processes whose parent is this one, and whether a process has ended and been collected, under
// the names the surface and fault tests know them by.
using testsupport::ChildProcesses;
using testsupport::ProcessGone;

// The argument vector of a running process (argv[0] first), from /proc; empty when it cannot be read.
std::vector<std::string> ProcessArguments(pid_t pid);

// A second client of the X server watching a window's structure events, as MPlayer watches the window
// it is handed: every size the window was configured to since the watch began.
class ConfigureWatch {
 public:
  explicit ConfigureWatch(std::uint64_t xid);
  std::vector<std::pair<int, int>> Sizes();

 private:
  std::unique_ptr<_XDisplay, int (*)(_XDisplay*)> display_;
  std::vector<std::pair<int, int>> sizes_;
};

// Pixel comparisons of two read-backs of the same window.
std::size_t DistinctColours(const testsupport::Pixels& pixels);
std::size_t DifferingPixels(const testsupport::Pixels& a, const testsupport::Pixels& b);

// A rectangle of pixels, edges included; Right < Left when it holds none.
struct Box {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
};
std::ostream& operator<<(std::ostream& out, const Box& box);

// The bounding box of the pixels that are not black.
Box PictureBox(const testsupport::Pixels& pixels);
// Where MPlayer ("-zoom -fs") draws a picture of the given shape in a view: as large as fits, in the
// middle.
Box FittedPicture(int viewWidth, int viewHeight, int shapeWidth, int shapeHeight);
// How many pixels are not black outside `box` widened by `margin` on every side.
int LitOutside(const testsupport::Pixels& pixels, const Box& box, int margin);
// Whether a read-back of a whole view shows the picture where `expected` says (within a few pixels
// of rounding) and nothing but black around it.
bool PictureWithBlackBands(const testsupport::Pixels& pixels, const Box& expected);

}  // namespace surfacetest
