/*
 * Helpers for the surface tests. Probes read a control's GDK window state and X ids straight from
 * GDK. A second X connection collects ConfigureNotify sizes, /proc yields a child's argument
 * vector, and pixel functions compare read-backs and locate the non-black picture.
 * PictureWithBlackBands combines PictureBox and LitOutside against a box such as FittedPicture
 * returns, allowing 3 pixels on each edge.
 */
#include "tests/player/gtk2/player_view_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace surfacetest {

bool SurfaceShown(toolkit::TWinControl& control, int width, int height) {
  if (!control.HandleAllocated()) return false;
  GtkWidget* widget = control.Handle();
  // Mapped alone is not enough: an unmapped parent would leave the window unviewable.
  if (!GTK_WIDGET_MAPPED(widget) || !widget->window || !gdk_window_is_viewable(widget->window)) return false;
  int w = 0, h = 0;
  gdk_drawable_get_size(GDK_DRAWABLE(widget->window), &w, &h);
  // The size must match exactly, so a window still at an earlier size keeps WaitUntil polling.
  if (w != width || h != height) return false;
  // Everything GDK asked of the server has been carried out before anyone reads pixels back.
  gdk_display_sync(gdk_display_get_default());
  return true;
}

std::uint64_t SurfaceXid(toolkit::TWinControl& control) {
  if (!control.HandleAllocated() || !control.Handle()->window) return 0;
  return gdk_x11_drawable_get_xid(GDK_DRAWABLE(control.Handle()->window));
}

std::uint64_t VideoXid(toolkit::TWinControl& control) {
  if (!control.HandleAllocated() || !control.Handle()->window) return 0;
  GList* children = gdk_window_peek_children(control.Handle()->window);
  // As in ControlTest::SurfaceXid, exactly one child window is required.
  if (!children || children->next) return 0;
  return gdk_x11_drawable_get_xid(GDK_DRAWABLE(children->data));
}

// XOpenDisplay(nullptr) opens a separate connection on the DISPLAY server. XSync makes the event
// selection take effect before the constructor returns, so every resize after construction is
// seen.
ConfigureWatch::ConfigureWatch(std::uint64_t xid) : display_(XOpenDisplay(nullptr), XCloseDisplay) {
  XSelectInput(display_.get(), xid, StructureNotifyMask);
  XSync(display_.get(), False);
}

std::vector<std::pair<int, int>> ConfigureWatch::Sizes() {
  // Syncing first makes sure events for requests already sent have arrived before the queue is
  // drained. sizes_ keeps growing across calls, so each call returns every size seen since
  // construction.
  XSync(display_.get(), False);
  while (XPending(display_.get()) > 0) {
    XEvent event;
    XNextEvent(display_.get(), &event);
    if (event.type == ConfigureNotify) sizes_.emplace_back(event.xconfigure.width, event.xconfigure.height);
  }
  return sizes_;
}

int CountLines(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  int count = 0;
  for (std::string l; std::getline(in, l);) count += l == line ? 1 : 0;
  return count;
}

int CountLinesStartingWith(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  int count = 0;
  for (std::string l; std::getline(in, l);) count += l.starts_with(prefix) ? 1 : 0;
  return count;
}

std::string HexAddress(const void* address) {
  char text[17];
  // Gives 16 upper-case hex digits padded with zeros, e.g. 0x1a2b becomes "0000000000001A2B"; text
  // holds those 16 characters plus the terminator.
  std::snprintf(text, sizeof text, "%016llX",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

namespace {
std::vector<std::string> ReadArguments(pid_t pid) {
  const std::string raw = testsupport::ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
  std::vector<std::string> arguments;
  std::string current;
  // /proc ends each argument with a NUL, so "a\0b\0" yields {"a", "b"}.
  for (const char c : raw) {
    if (c == '\0') {
      arguments.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  return arguments;
}
}  // namespace

std::vector<std::string> ProcessArguments(pid_t pid) {
  std::vector<std::string> arguments;
  // While the new program is being loaded its argument area is briefly empty.
  testsupport::WaitUntil(
      [&] {
        // When WaitUntil times out after 10 seconds, the last read (possibly empty) is returned.
        arguments = ReadArguments(pid);
        return !arguments.empty();
      },
      std::chrono::seconds(10));
  return arguments;
}

std::size_t DistinctColours(const testsupport::Pixels& pixels) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x) colours.insert(pixels.At(x, y));
  return colours.size();
}

std::size_t DifferingPixels(const testsupport::Pixels& a, const testsupport::Pixels& b) {
  // A size mismatch returns the largest size_t, which exceeds any real count.
  if (a.Width != b.Width || a.Height != b.Height) return static_cast<std::size_t>(-1);
  std::size_t differing = 0;
  // Rgb holds 3 bytes per pixel; a pixel counts once if any of its channels differs.
  for (std::size_t i = 0; i + 2 < a.Rgb.size(); i += 3)
    if (a.Rgb[i] != b.Rgb[i] || a.Rgb[i + 1] != b.Rgb[i + 1] || a.Rgb[i + 2] != b.Rgb[i + 2]) ++differing;
  return differing;
}

std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << box.Width() << "x" << box.Height() << "+" << box.Left << "+" << box.Top;
}

Box PictureBox(const testsupport::Pixels& pixels) {
  // The box starts inverted (Left=Width, Top=Height, Right=Bottom=-1) so that the first lit pixel
  // sets all four edges; an all-black image keeps Right < Left.
  Box box{pixels.Width, pixels.Height, -1, -1};
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x)
      if (pixels.At(x, y) != 0) {
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
        box.Top = std::min(box.Top, y);
        box.Bottom = std::max(box.Bottom, y);
      }
  return box;
}

Box FittedPicture(int viewWidth, int viewHeight, int shapeWidth, int shapeHeight) {
  // Fit to the width first, then to the height if too tall, with integer division. A 16:9 shape in
  // 320x240 gives 320x180 at top 30, box {0,30,319,209}. A 1:1 shape gives height 320 > 240, so
  // 240x240 at left 40, box {40,0,279,239}.
  int width = viewWidth, height = viewWidth * shapeHeight / shapeWidth;
  if (height > viewHeight) {
    height = viewHeight;
    width = viewHeight * shapeWidth / shapeHeight;
  }
  const int left = (viewWidth - width) / 2, top = (viewHeight - height) / 2;
  return {left, top, left + width - 1, top + height - 1};
}

int LitOutside(const testsupport::Pixels& pixels, const Box& box, int margin) {
  int lit = 0;
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x) {
      const bool inside =
          x >= box.Left - margin && x <= box.Right + margin && y >= box.Top - margin && y <= box.Bottom + margin;
      if (!inside && pixels.At(x, y) != 0) ++lit;
    }
  return lit;
}

bool PictureWithBlackBands(const testsupport::Pixels& pixels, const Box& expected) {
  const Box seen = PictureBox(pixels);
  // Each seen edge may be up to 3 pixels off the expected one, and nothing may be lit beyond a
  // 3-pixel margin.
  const auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
  return near(seen.Left, expected.Left) && near(seen.Right, expected.Right) && near(seen.Top, expected.Top) &&
         near(seen.Bottom, expected.Bottom) && LitOutside(pixels, expected, 3) == 0;
}

}  // namespace surfacetest
