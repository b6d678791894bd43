#include "tests/support/gtk_test_support.h"

#include <stdexcept>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
// Last: Xlib defines macros (None, Bool, Status) that clash with names in the headers above.
#include <gdk/gdkx.h>

namespace testsupport {

std::uint32_t Pixels::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) throw std::out_of_range("pixel outside the image");
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 3;
  return (std::uint32_t{Rgb[i]} << 16) | (std::uint32_t{Rgb[i + 1]} << 8) | Rgb[i + 2];
}

std::uint32_t ColorRgb(const GdkColor& c) {
  return (std::uint32_t{c.red} >> 8) << 16 | (std::uint32_t{c.green} >> 8) << 8 | (std::uint32_t{c.blue} >> 8);
}

namespace {
Pixels FromPixbuf(GdkPixbuf* pixbuf) {
  Pixels p;
  if (!pixbuf) return p;
  p.Width = gdk_pixbuf_get_width(pixbuf);
  p.Height = gdk_pixbuf_get_height(pixbuf);
  // GdkPixbuf's sizes are never negative.
  const auto width = static_cast<std::size_t>(p.Width);
  const auto height = static_cast<std::size_t>(p.Height);
  const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
  const auto channels = static_cast<std::size_t>(gdk_pixbuf_get_n_channels(pixbuf));
  const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
  p.Rgb.resize(width * height * 3);
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x)
      for (std::size_t c = 0; c < 3; ++c) p.Rgb[(y * width + x) * 3 + c] = data[y * stride + x * channels + c];
  g_object_unref(pixbuf);
  return p;
}
}  // namespace

Pixels GrabDrawable(GdkDrawable* drawable) {
  int w = 0, h = 0;
  gdk_drawable_get_size(drawable, &w, &h);
  GdkPixbuf* pixbuf =
      gdk_pixbuf_get_from_drawable(nullptr, drawable, gdk_drawable_get_colormap(drawable), 0, 0, 0, 0, w, h);
  return FromPixbuf(pixbuf);
}

Pixels GrabWindow(std::uint64_t xid) {
  GdkWindow* foreign = gdk_window_foreign_new(static_cast<GdkNativeWindow>(xid));
  if (!foreign) return {};
  int w = 0, h = 0;
  gdk_drawable_get_size(GDK_DRAWABLE(foreign), &w, &h);
  GdkColormap* colormap = gdk_screen_get_system_colormap(gdk_screen_get_default());
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_drawable(nullptr, GDK_DRAWABLE(foreign), colormap, 0, 0, 0, 0, w, h);
  g_object_unref(foreign);
  return FromPixbuf(pixbuf);
}

}  // namespace testsupport

namespace testsupport {
namespace {
Display* XDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }
}  // namespace

unsigned long SettleXRequests() {
  unsigned long next = 0;
  const bool settled = WaitUntil([&] {
    const unsigned long before = XNextRequest(XDisplay());
    PumpEvents();
    gdk_window_process_all_updates();
    XSync(XDisplay(), False);  // one request: the round trip itself
    PumpEvents();
    next = XNextRequest(XDisplay());
    return next == before + 1;
  });
  EXPECT_TRUE(settled) << "the program kept talking to the X server";
  return next;
}

unsigned long XRequestsFor(const std::function<void()>& change) {
  const unsigned long before = SettleXRequests();
  change();
  PumpEvents();
  gdk_window_process_all_updates();
  PumpEvents();
  return XNextRequest(XDisplay()) - before;
}

}  // namespace testsupport
