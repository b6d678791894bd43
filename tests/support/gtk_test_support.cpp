#include "tests/support/gtk_test_support.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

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

void PressKey(GtkWidget* toplevel, unsigned keyval, unsigned state) {
  GdkWindow* target = GDK_WINDOW(g_object_ref(toplevel->window));
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(target));
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.state = state;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(nullptr, keyval, &keys, &count) && count > 0)
      event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  g_object_unref(target);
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

Display* XDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// The windows a query of the X server lists, released with the list.
using WindowList = std::unique_ptr<Window, int (*)(void*)>;

// A window of any client, stacked above `window`'s top-level window, that overlaps `window` on the
// screen, described for a message; "" when none does. Where another window covers it, the server hands
// back that window's pixels as this one's. The caller holds the server, so nothing moves meanwhile.
std::string CoveringWindow(Window window) {
  Display* display = XDisplay();
  const Window root = DefaultRootWindow(display);
  XWindowAttributes own{};
  int x = 0, y = 0;
  Window child = 0;
  if (window == root || !XGetWindowAttributes(display, window, &own) ||
      !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child))
    return "";
  const GdkRectangle tile{x, y, own.width, own.height};
  // Its top-level window: the ancestor that is a child of the root window.
  Window top = window;
  for (;;) {
    Window queriedRoot = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, top, &queriedRoot, &parent, &children, &count)) return "";
    const WindowList released(children, XFree);
    if (parent == root || parent == 0) break;
    top = parent;
  }
  Window queriedRoot = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &queriedRoot, &parent, &children, &count)) return "";
  const WindowList released(children, XFree);
  // The root's children come bottom first.
  bool above = false;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == top) {
      above = true;
      continue;
    }
    XWindowAttributes other{};
    if (!above || !XGetWindowAttributes(display, children[i], &other) || other.map_state != IsViewable ||
        other.c_class == InputOnly)
      continue;
    const GdkRectangle area{other.x, other.y, other.width + 2 * other.border_width,
                            other.height + 2 * other.border_width};
    if (!gdk_rectangle_intersect(&tile, &area, nullptr)) continue;
    char text[160];
    std::snprintf(text, sizeof text, "window 0x%lx at %dx%d%+d%+d covers the %dx%d%+d%+d read back", children[i],
                  area.width, area.height, area.x, area.y, tile.width, tile.height, tile.x, tile.y);
    return text;
  }
  return "";
}

// Reads the drawable with the server held, after checking that no other window covers it; fails the
// test, and reads nothing, when one does.
Pixels ReadUncovered(GdkDrawable* drawable, GdkColormap* colormap) {
  GdkDisplay* display = gdk_display_get_default();
  gdk_x11_display_grab(display);
  // Windows of other clients may go at any moment; an error about one that went is no failure here.
  gdk_error_trap_push();
  const std::string covering =
      GDK_IS_WINDOW(drawable) ? CoveringWindow(gdk_x11_drawable_get_xid(drawable)) : std::string();
  gdk_flush();
  gdk_error_trap_pop();
  Pixels pixels;
  if (covering.empty()) {
    int w = 0, h = 0;
    gdk_drawable_get_size(drawable, &w, &h);
    pixels = FromPixbuf(gdk_pixbuf_get_from_drawable(nullptr, drawable, colormap, 0, 0, 0, 0, w, h));
  }
  gdk_x11_display_ungrab(display);
  gdk_flush();
  if (!covering.empty())
    ADD_FAILURE() << "another " << covering
                  << ": its pixels are not this window's. A test that reads pixels back runs on an X display "
                     "of its own (vidmora_gtests_on_own_display in tests/CMakeLists.txt).";
  return pixels;
}

}  // namespace

Pixels GrabDrawable(GdkDrawable* drawable) { return ReadUncovered(drawable, gdk_drawable_get_colormap(drawable)); }

Pixels GrabWindow(std::uint64_t xid) {
  GdkWindow* foreign = gdk_window_foreign_new(static_cast<GdkNativeWindow>(xid));
  if (!foreign) return {};
  const Pixels pixels = ReadUncovered(GDK_DRAWABLE(foreign), gdk_screen_get_system_colormap(gdk_screen_get_default()));
  g_object_unref(foreign);
  return pixels;
}

}  // namespace testsupport

namespace testsupport {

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

std::ostream& operator<<(std::ostream& out, const ListLine& line) {
  return out << (line.Bold ? "[" : "{") << line.First << " | " << line.Second << (line.Bold ? "]" : "}");
}

std::vector<ListLine> ListLines(GtkWidget* view) {
  std::vector<ListLine> lines;
  GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(view));
  GtkTreeIter it;
  for (gboolean more = gtk_tree_model_get_iter_first(model, &it); more; more = gtk_tree_model_iter_next(model, &it)) {
    gchar* first = nullptr;
    gchar* second = nullptr;
    gint weight = 0;
    gtk_tree_model_get(model, &it, 0, &first, 1, &second, 2, &weight, -1);
    lines.push_back({first ? first : "", second ? second : "", weight == PANGO_WEIGHT_BOLD});
    g_free(first);
    g_free(second);
  }
  return lines;
}

}  // namespace testsupport
