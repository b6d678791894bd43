/*
 * Drives and inspects the running program from a test through X11. It finds the program's
 * top-level window by process id and title, reads its title and on-screen rectangle, and can raise
 * it, focus it or ask it to close. It grabs screen pixels, and sends mouse and key input by
 * running xdotool. TextFinder locates text on screen: it draws each text once in a label of its
 * own, keeps the dark pixels inside the ink's bounding box as a cached pattern, and looks for an
 * exact match of that pattern among the dark pixels of a grab. X calls on windows that may be gone
 * are wrapped in GDK error traps, so such a window gives an empty result.
 */
#include "tests/app/e2e_desktop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <optional>

#include <gtk/gtk.h>

// Last: Xlib defines macros (None, Bool, Status) that clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "app/window/window_look.h"

// posix_spawn below passes this environment on, so xdotool talks to the same display as the test.
extern char** environ;

namespace e2e {

namespace {

Display* XDisplay() { return gdk_x11_get_default_xdisplay(); }

// With only_if_exists False, the atom is created if the server does not know it yet.
Atom Intern(const char* name) { return XInternAtom(XDisplay(), name, False); }

// One property of a window as raw bytes, or nothing. Windows of other clients may vanish at any
// time; the error that follows is trapped rather than ending the test.
std::optional<std::string> Property(XWindow window, Atom property, Atom type, int format) {
  gdk_error_trap_push();
  Atom actualType = 0;
  int actualFormat = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  // Reads at most 4096 32-bit units without deleting the property. Asking for `type` makes Xlib
  // return no data when the property's type differs, and the check below also refuses a different
  // format.
  const int status = XGetWindowProperty(XDisplay(), window, property, 0, 4096, False, type, &actualType, &actualFormat,
                                        &items, &remaining, &data);
  gdk_error_trap_pop();
  if (status != Success || !data) return std::nullopt;
  // Frees Xlib's buffer with XFree on every return after this point.
  std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
  if (actualType != type || actualFormat != format) return std::nullopt;
  // For format 32, Xlib hands each item back in a C long, which is 8 bytes on 64-bit platforms, so
  // the size uses sizeof(long) rather than 4. Formats 8 and 16 take 1 and 2 bytes per item.
  const std::size_t bytes = format == 32 ? items * sizeof(long) : items * static_cast<unsigned long>(format / 8);
  return std::string(reinterpret_cast<const char*>(data), bytes);
}

long WindowPid(XWindow window) {
  const auto value = Property(window, Intern("_NET_WM_PID"), XA_CARDINAL, 32);
  // Exactly one cardinal is accepted; 0 stands for a missing or malformed pid.
  if (!value || value->size() != sizeof(long)) return 0;
  return *reinterpret_cast<const long*>(value->data());
}

bool Viewable(XWindow window) {
  gdk_error_trap_push();
  XWindowAttributes attributes;
  const bool ok = XGetWindowAttributes(XDisplay(), window, &attributes) != 0;
  gdk_error_trap_pop();
  // IsViewable requires the window and all its ancestors to be mapped, so hidden and withdrawn
  // windows are skipped.
  return ok && attributes.map_state == IsViewable;
}

struct PixbufUnref {
  void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// Text pixels: the dark ones. Labels draw dark text on a light background, and the anti-aliased
// edge pixels fall on the same side of the threshold wherever the same text is drawn.
bool Ink(const testsupport::Pixels& image, int x, int y) {
  const std::uint32_t rgb = image.At(x, y);
  // Integer luma with weights 299/587/114 per thousand. White gives 255 and black 0; mid grey
  // 0x808080 gives 128, which is not ink.
  const int luma = (299 * int((rgb >> 16) & 0xff) + 587 * int((rgb >> 8) & 0xff) + 114 * int(rgb & 0xff)) / 1000;
  return luma < 128;
}

struct InkBox {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;  // inclusive; empty when Right < Left
  bool Empty() const { return Right < Left; }
};

InkBox InkBounds(const testsupport::Pixels& image) {
  // Left and Top start at the far edges and Right and Bottom at -1, so the first ink pixel sets
  // all four sides, and an image without ink stays Empty.
  InkBox box{image.Width, image.Height, -1, -1};
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      if (Ink(image, x, y)) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x);
        box.Bottom = std::max(box.Bottom, y);
      }
  return box;
}

struct WidgetDestroy {
  void operator()(GtkWidget* w) const { gtk_widget_destroy(w); }
};

// `text` as a label draws it in `font` (the desktop's font when empty): a GtkLabel aligned top-left in
// an event box with its own window, on a window of this test's own, shown at the bottom of the screen,
// away from the program; on white, as a list's rows are drawn, when `onWhite`.
testsupport::Pixels RenderReference(const std::string& text, const std::string& font, bool onWhite) {
  // A popup window is not managed by a window manager, so it gets no frame and stays where it is
  // moved. Destroying it on return also destroys the box and the label.
  std::unique_ptr<GtkWidget, WidgetDestroy> window(gtk_window_new(GTK_WINDOW_POPUP));
  GtkWidget* box = gtk_event_box_new();
  // A visible window gives the event box a GDK window of its own, painted in its background
  // colour, which is what gets grabbed.
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), TRUE);
  if (onWhite) {
    GdkColor white{0, 0xffff, 0xffff, 0xffff};
    gtk_widget_modify_bg(box, GTK_STATE_NORMAL, &white);
  }
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_misc_set_alignment(GTK_MISC(label), 0.0f, 0.0f);
  if (!font.empty()) {
    PangoFontDescription* description = pango_font_description_from_string(font.c_str());
    gtk_widget_modify_font(label, description);
    pango_font_description_free(description);
  }
  gtk_container_add(GTK_CONTAINER(box), label);
  gtk_container_add(GTK_CONTAINER(window.get()), box);
  // Placed 60 pixels above the bottom edge of the screen.
  gtk_window_move(GTK_WINDOW(window.get()), 0, gdk_screen_get_height(gdk_screen_get_default()) - 60);
  gtk_widget_show_all(window.get());
  // The grab must wait until the window is mapped and viewable. Processing all updates then draws
  // the pending exposes, and the flush sends them to the server.
  testsupport::WaitUntil([&] { return GTK_WIDGET_MAPPED(window.get()) && gdk_window_is_viewable(box->window); });
  gdk_window_process_all_updates();
  gdk_flush();
  return testsupport::GrabDrawable(GDK_DRAWABLE(box->window));
}

bool RunXdotool(std::vector<std::string> args) {
  // argv[0] is the same path as the executable that is spawned.
  args.insert(args.begin(), VIDMORA_XDOTOOL);
  std::vector<char*> argv;
  // posix_spawn takes mutable char pointers; they stay valid because `args` is not changed
  // afterwards.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, VIDMORA_XDOTOOL, nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  // Blocks until xdotool exits; only a normal exit with status 0 counts as success.
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

namespace {
// Searches the children of `parent`, and under a window manager their children too: a manager puts
// each client window inside a frame of its own.
XWindow FindClient(Window parent, pid_t pid, const std::string& title, int depth) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned count = 0;
  gdk_error_trap_push();
  const Status ok = XQueryTree(XDisplay(), parent, &root, &up, &children, &count);
  gdk_error_trap_pop();
  // A parent that has vanished yields nothing.
  if (!ok) return 0;
  std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
  // All direct children are checked before any recursion, so a match nearer the root wins. The
  // descent then goes depth first, in the order XQueryTree lists the children.
  for (unsigned i = 0; i < count; ++i)
    if (WindowPid(children[i]) == pid && Viewable(children[i]) && WindowTitle(children[i]) == title) return children[i];
  if (depth > 0)
    for (unsigned i = 0; i < count; ++i)
      if (XWindow found = FindClient(children[i], pid, title, depth - 1)) return found;
  return 0;
}
}  // namespace

XWindow FindTopLevel(pid_t pid, const std::string& title) {
  // With depth 2 the search covers the root's children, grandchildren and great-grandchildren,
  // enough for a client inside a manager's frame.
  return FindClient(DefaultRootWindow(XDisplay()), pid, title, 2);
}

std::string WindowTitle(XWindow window) {
  // Prefers the UTF-8 _NET_WM_NAME, falls back to the Latin-1 WM_NAME, and gives "" when neither
  // can be read.
  if (auto utf8 = Property(window, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8)) return *utf8;
  if (auto plain = Property(window, XA_WM_NAME, XA_STRING, 8)) return *plain;
  return "";
}

Rect ScreenRect(XWindow window) {
  gdk_error_trap_push();
  XWindowAttributes attributes{};
  int x = 0, y = 0;
  Window child = 0;
  const bool ok = XGetWindowAttributes(XDisplay(), window, &attributes) != 0 &&
                  XTranslateCoordinates(XDisplay(), window, DefaultRootWindow(XDisplay()), 0, 0, &x, &y, &child);
  gdk_error_trap_pop();
  // An empty Rect when the window is gone.
  if (!ok) return {};
  return {x, y, attributes.width, attributes.height};
}

void Raise(XWindow window) {
  gdk_error_trap_push();
  XRaiseWindow(XDisplay(), window);
  // XSync makes the request reach the server, and any error come back, before the trap is popped.
  XSync(XDisplay(), False);
  gdk_error_trap_pop();
}

void Focus(XWindow window) {
  gdk_error_trap_push();
  XSetInputFocus(XDisplay(), window, RevertToPointerRoot, CurrentTime);
  XSync(XDisplay(), False);
  gdk_error_trap_pop();
}

void RequestClose(XWindow window) {
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = Intern("WM_PROTOCOLS");
  close.xclient.format = 32;
  // WM_DELETE_WINDOW only asks: the client decides whether to close, and nothing here waits for
  // it.
  close.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
  close.xclient.data.l[1] = CurrentTime;
  gdk_error_trap_push();
  XSendEvent(XDisplay(), window, False, NoEventMask, &close);
  XSync(XDisplay(), False);
  gdk_error_trap_pop();
}

testsupport::Pixels Grab(const Rect& area) {
  // Read from the root window: what a window shows where another one covers it is undefined when it
  // is read from the window itself.
  const testsupport::Pixels screen = testsupport::GrabWindow(gdk_x11_get_default_root_xwindow());
  testsupport::Pixels part;
  // Gives an empty image unless the area lies wholly on the screen.
  if (area.X < 0 || area.Y < 0 || area.X + area.W > screen.Width || area.Y + area.H > screen.Height) return part;
  part.Width = area.W;
  part.Height = area.H;
  for (int y = 0; y < area.H; ++y) {
    // Rgb holds 3 bytes per pixel in rows of screen.Width pixels. For an area at (10,5) on a
    // 1920-wide screen, the first row starts at byte (5*1920+10)*3 = 28830.
    const auto row = screen.Rgb.begin() + (static_cast<std::ptrdiff_t>(area.Y + y) * screen.Width + area.X) * 3;
    part.Rgb.insert(part.Rgb.end(), row, row + area.W * 3);
  }
  return part;
}

bool SavePng(const Rect& area, const std::string& path) {
  GdkDrawable* root = GDK_DRAWABLE(gdk_get_default_root_window());
  PixbufPtr pixbuf(gdk_pixbuf_get_from_drawable(nullptr, root, gdk_drawable_get_colormap(root), area.X, area.Y, 0, 0,
                                                area.W, area.H));
  GError* error = nullptr;
  // Also reads from the root window. A null pixbuf means the area could not be read, and the
  // result is false.
  const bool ok = pixbuf && gdk_pixbuf_save(pixbuf.get(), path.c_str(), "png", &error, nullptr);
  // The error only explains a failure already reflected in `ok`; it is freed so it does not leak.
  if (error) g_error_free(error);
  return ok;
}

const TextFinder::Glyphs& TextFinder::Reference(const std::string& text) {
  // Each text is drawn once per finder and then reused. Map nodes keep their addresses, so
  // returned references stay valid.
  if (auto found = references_.find(text); found != references_.end()) return found->second;
  // The List ground draws the reference on white, so its anti-aliased edges match rows that are
  // drawn on white.
  const testsupport::Pixels rendered = RenderReference(text, font_, ground_ == Ground::List);
  const InkBox box = InkBounds(rendered);
  Glyphs glyphs;
  // Text that leaves no dark pixel gets an empty pattern, which Find never reports as found.
  if (!box.Empty()) {
    glyphs.Width = box.Right - box.Left + 1;
    glyphs.Height = box.Bottom - box.Top + 1;
    for (int y = 0; y < glyphs.Height; ++y)
      for (int x = 0; x < glyphs.Width; ++x) glyphs.Ink.push_back(Ink(rendered, box.Left + x, box.Top + y));
  }
  return references_.emplace(text, std::move(glyphs)).first->second;
}

TextFinder::TextFinder(std::string font, Ground ground) : font_(std::move(font)), ground_(ground) {}

// By default, references are drawn in the program's window font.
TextFinder::TextFinder() : TextFinder(app::kWindowFont) {}

bool TextFinder::Shows(const testsupport::Pixels& image, const std::string& text) {
  return !FirstShown(image, {text}).empty();
}

namespace {

// The dark pixels of an image, row after row, worked out once for every text and position tried.
std::vector<bool> InkOf(const testsupport::Pixels& image) {
  std::vector<bool> ink;
  ink.reserve(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) ink.push_back(Ink(image, x, y));
  return ink;
}

}  // namespace

// Tries every top-left offset, row by row and left to right, and compares each pixel of the
// pattern, light and dark alike, with the image's ink. It returns the centre of the first match: a
// 40×12 pattern matched at (100,50) gives (120,56).
std::optional<std::pair<int, int>> TextFinder::Find(const std::vector<bool>& ink, int width, int height,
                                                    const std::string& text) {
  const auto at = [](int row, int rowWidth, int column) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(rowWidth) + static_cast<std::size_t>(column);
  };
  const Glyphs& glyphs = Reference(text);
  if (glyphs.Ink.empty()) return std::nullopt;
  for (int oy = 0; oy + glyphs.Height <= height; ++oy)
    for (int ox = 0; ox + glyphs.Width <= width; ++ox) {
      bool same = true;
      for (int y = 0; y < glyphs.Height && same; ++y)
        for (int x = 0; x < glyphs.Width && same; ++x)
          same = glyphs.Ink[at(y, glyphs.Width, x)] == ink[at(oy + y, width, ox + x)];
      if (same) return std::pair{ox + glyphs.Width / 2, oy + glyphs.Height / 2};
    }
  return std::nullopt;
}

std::string TextFinder::FirstShown(const testsupport::Pixels& image, const std::vector<std::string>& texts) {
  // The image's ink is computed once and shared by all the texts tried.
  const std::vector<bool> ink = InkOf(image);
  // Texts are tried in the order given, and the first one found is returned even if a later one
  // also shows; "" when none does.
  for (const std::string& text : texts)
    if (Find(ink, image.Width, image.Height, text)) return text;
  return "";
}

std::optional<std::pair<int, int>> TextFinder::Where(const testsupport::Pixels& image, const std::string& text) {
  return Find(InkOf(image), image.Width, image.Height, text);
}

bool Click(int x, int y) { return RunXdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }

bool RightClick(int x, int y) { return RunXdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "3"}); }

bool Clicks(int x, int y, int count) {
  // Clicks button 1 `count` times, 40 ms apart; a count of 2 gives a double click.
  return RunXdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", std::to_string(count),
                     "--delay", "40", "1"});
}

// `keys` goes to xdotool as a single word, such as a combination like "ctrl+o", with 20 ms between
// keys.
bool Keys(const std::string& keys) { return RunXdotool({"key", "--delay", "20", keys}); }

bool Type(const std::string& text) { return RunXdotool({"type", "--delay", "20", text}); }

// Presses button 1 at the first point, moves through the rest with the button held, and releases
// at the last point; a one-point path presses and releases in place.
bool Drag(const std::vector<std::pair<int, int>>& path) {
  if (path.empty()) return false;
  std::vector<std::string> args{"mousemove", std::to_string(path.front().first), std::to_string(path.front().second),
                                "mousedown", "1"};
  for (std::size_t i = 1; i < path.size(); ++i) {
    args.insert(args.end(), {"mousemove", std::to_string(path[i].first), std::to_string(path[i].second)});
  }
  args.insert(args.end(), {"mouseup", "1"});
  return RunXdotool(args);
}

// Leaves the button down until Release, so MoveTo steps in between can drag one stage at a time.
bool PressAt(int x, int y) { return RunXdotool({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"}); }

bool MoveTo(int x, int y) { return RunXdotool({"mousemove", std::to_string(x), std::to_string(y)}); }

bool Release() { return RunXdotool({"mouseup", "1"}); }

}  // namespace e2e
