// Fullscreen under a real window manager (openbox, started for this test on a display of its own):
// the window takes the manager's fullscreen state, hides both bars and gives the picture the
// screen; leaving gives back the bars, the size and the place. The pointer hides after resting over
// the picture and comes back when it moves. In fullscreen the menu on the picture opens above it, by
// a right-click and by Shift+F10, shows fullscreen checked and acts.
// With the real MPlayer playing, the bands around the picture are black after every way in and out.
#include <functional>
#include <string>

// Before the X headers, whose macros (None, Bool) clash with their names.
#include <gtest/gtest.h>

#include "app/logic/key_bindings.h"
#include "app/window/everyday_controls.h"
#include "app/window/keys_window.h"
#include "app/window/main_form.h"
#include "app/window/picture_menu.h"
#include "app/window/playback_coordinator.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "tests/app/menu_probe.h"
#include "tests/app/window_fixture.h"
#include "tests/app/window_input.h"
#include "tests/player/gtk2/player_view_fixture.h"
#include "tests/support/gtk_test_support.h"

namespace {

using app::TForm1;
using testsupport::WaitUntil;
using windowinput::DoubleClick;
using windowinput::Press;

// Moves the real pointer (the X server sends the motion events).
void WarpPointer(int x, int y) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
  XFlush(display);
}

// The manager has set _NET_SUPPORTING_WM_CHECK on the root window.
bool ManagerAnnounced() {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
                         0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
  if (data) XFree(data);
  return status == Success && type == XA_WINDOW && count == 1;
}

struct Geometry {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.Width << "x" << g.Height << "+" << g.X << "+" << g.Y;
}

Geometry Placed(TForm1& form) {
  Geometry g;
  gdk_window_get_origin(form.Handle()->window, &g.X, &g.Y);
  gdk_drawable_get_size(form.Handle()->window, &g.Width, &g.Height);
  return g;
}

bool PointerBlank(GtkWidget* picture) {
  GdkCursor* cursor = gdk_window_get_cursor(picture->window);
  return cursor && gdk_cursor_get_cursor_type(cursor) == GDK_BLANK_CURSOR;
}

TEST(FullScreenTest, TheWindowFillsTheScreenWithoutBarsAndComesBackAsItWas) {
  GdkScreen* screen = gdk_screen_get_default();
  // Read from the root window itself: GDK looks for a new manager only every 15 s.
  ASSERT_TRUE(WaitUntil(ManagerAnnounced)) << "no window manager runs on this display";
  ASSERT_TRUE(gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN")))
      << "the window manager does not offer EWMH fullscreen";
  const int screenWidth = gdk_screen_get_width(screen), screenHeight = gdk_screen_get_height(screen);

  testsupport::WindowUnderTest window;
  TForm1* form = &window.Form();
  ASSERT_TRUE(window.ShowAndWaitForPlayerView());
  GtkWidget* picture = form->MPlayerControl1->Handle();
  ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(form->Handle()) && picture->allocation.width == 598; }));
  // Placed by the manager: inside its frame.
  ASSERT_TRUE(WaitUntil([&] {
    GdkRectangle frame;
    gdk_window_get_frame_extents(form->Handle()->window, &frame);
    return frame.height > Placed(*form).Height;
  })) << "the window manager did not frame the window";
  const Geometry before = Placed(*form);
  app::EverydayControls& everyday = form->Everyday();

  // On by a key, off by Escape; on by a double-click on the picture, off by F11.
  struct Toggle {
    const char* on;
    std::function<void()> turnOn;
    const char* off;
    std::function<void()> turnOff;
  };
  for (const Toggle& t :
       {Toggle{"F", [&] { Press(*form, GDK_f); }, "Escape", [&] { Press(*form, GDK_Escape); }},
        Toggle{"double-click", [&] { DoubleClick(picture); }, "F11", [&] { Press(*form, GDK_F11); }}}) {
    SCOPED_TRACE(std::string(t.on) + " then " + t.off);
    t.turnOn();
    ASSERT_TRUE(WaitUntil([&] { return form->FullScreen(); })) << "the window manager did not make it fullscreen";
    EXPECT_TRUE(gdk_window_get_state(form->Handle()->window) & GDK_WINDOW_STATE_FULLSCREEN);
    EXPECT_FALSE(form->Panel1->Visible());
    EXPECT_FALSE(form->Panel2->Visible());
    EXPECT_FALSE(GTK_WIDGET_VISIBLE(form->Panel1->Handle()));
    EXPECT_FALSE(GTK_WIDGET_VISIBLE(form->Panel2->Handle()));
    // The picture takes the whole screen.
    EXPECT_TRUE(WaitUntil([&] {
      return Placed(*form) == (Geometry{0, 0, screenWidth, screenHeight}) && picture->allocation.width == screenWidth &&
             picture->allocation.height == screenHeight;
    })) << Placed(*form)
        << ", picture " << picture->allocation.width << "x" << picture->allocation.height;

    // The pointer resting over the picture hides; moving it brings it back, and it hides again.
    WarpPointer(screenWidth / 2, screenHeight / 2);
    EXPECT_TRUE(WaitUntil([&] { return PointerBlank(picture); }));
    WarpPointer(screenWidth / 2 + 30, screenHeight / 2 + 10);
    EXPECT_TRUE(WaitUntil([&] { return !PointerBlank(picture); }));
    EXPECT_TRUE(WaitUntil([&] { return PointerBlank(picture); }));

    t.turnOff();
    ASSERT_TRUE(WaitUntil([&] { return !form->FullScreen(); }));
    EXPECT_TRUE(form->Panel1->Visible());
    EXPECT_TRUE(form->Panel2->Visible());
    EXPECT_TRUE(WaitUntil([&] {
      return Placed(*form) == before && picture->allocation.width == 598 && picture->allocation.height == 198;
    })) << Placed(*form)
        << " instead of " << before;
    EXPECT_FALSE(PointerBlank(picture));
    // Outside fullscreen nothing waits to hide the pointer.
    WarpPointer(before.X + 300, before.Y + 150);
    testsupport::PumpEvents();
    EXPECT_FALSE(everyday.PointerTimer()->Enabled());
    EXPECT_FALSE(PointerBlank(picture));
  }
  EXPECT_TRUE(window.Errors.empty());
}

// The window on the root window that holds `window`: its manager's frame, or an unmanaged window itself.
Window OnRoot(GdkWindow* window) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  Window current = GDK_WINDOW_XID(window);
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, current, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return current;
    current = parent;
  }
}

// Whether `upper` is stacked above `lower` among the root window's children.
bool StackedAbove(GdkWindow* upper, GdkWindow* lower) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const Window up = OnRoot(upper), down = OnRoot(lower);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
  int upAt = -1, downAt = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == up) upAt = static_cast<int>(i);
    if (children[i] == down) downAt = static_cast<int>(i);
  }
  if (children) XFree(children);
  // Bottom first.
  return upAt >= 0 && downAt >= 0 && upAt > downAt;
}

TEST(FullScreenTest, TheMenuOnThePictureOpensAboveItAndActs) {
  ASSERT_TRUE(WaitUntil(ManagerAnnounced)) << "no window manager runs on this display";
  testsupport::WindowUnderTest window;
  TForm1* form = &window.Form();
  ASSERT_TRUE(window.ShowAndWaitForPlayerView());
  GtkWidget* picture = form->MPlayerControl1->Handle();
  ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(form->Handle()); }));
  toolkit::TPopupMenu& popup = form->Everyday().Menu().Menu();
  const std::string fullScreen(app::RowOf(app::KeyAction::ToggleFullScreen).Label);

  Press(*form, GDK_f);
  ASSERT_TRUE(WaitUntil([&] { return form->FullScreen(); })) << "the window manager did not make it fullscreen";
  // A right-click: the menu shows above the fullscreen window with fullscreen checked; chosen, that
  // item leaves fullscreen.
  windowinput::PressButton(picture, 3);
  ASSERT_TRUE(WaitUntil([&] { return menuprobe::Shown(popup.Menu()); })) << "the menu did not open in fullscreen";
  EXPECT_TRUE(StackedAbove(gtk_widget_get_toplevel(popup.Menu())->window, form->Handle()->window));
  GtkWidget* item = menuprobe::Find(popup.Menu(), fullScreen);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)));
  ASSERT_TRUE(menuprobe::Choose(popup.Menu(), fullScreen));
  ASSERT_TRUE(WaitUntil([&] { return !form->FullScreen(); })) << "the menu's item did not leave fullscreen";
  EXPECT_TRUE(form->Panel1->Visible());

  // Back in fullscreen, Shift+F10: the keys window chosen in the menu opens above the picture.
  Press(*form, GDK_F11);
  ASSERT_TRUE(WaitUntil([&] { return form->FullScreen(); }));
  Press(*form, GDK_F10, GDK_SHIFT_MASK);
  ASSERT_TRUE(WaitUntil([&] { return menuprobe::Shown(popup.Menu()); })) << "Shift+F10 opened no menu in fullscreen";
  item = menuprobe::Find(popup.Menu(), fullScreen);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)));
  ASSERT_TRUE(menuprobe::Choose(popup.Menu(), std::string(app::RowOf(app::KeyAction::ShowKeys).Label)));
  toolkit::TListWindow& keys = form->Everyday().Keys().List();
  ASSERT_TRUE(keys.IsOpen());
  EXPECT_TRUE(WaitUntil([&] {
    return keys.Window()->window && gdk_window_is_viewable(keys.Window()->window) &&
           StackedAbove(keys.Window()->window, form->Handle()->window);
  })) << "the keys window is not above the fullscreen window";
  EXPECT_TRUE(form->FullScreen());
  EXPECT_TRUE(window.Errors.empty());
}

// MPlayer paints only its picture: a frame it drew for the old size could land after the view was
// cleared and leave pieces of the fullscreen picture beside the windowed one (seen two times in
// three), or of the windowed one above and below the fullscreen one. Three round trips while a clip
// plays: each time the picture fills the view as its shape allows, with black around it.
TEST(FullScreenTest, TheBandsAroundThePictureAreBlackAfterEveryRoundTrip) {
  ASSERT_TRUE(WaitUntil(ManagerAnnounced)) << "no window manager runs on this display";
  GdkScreen* screen = gdk_screen_get_default();
  const int screenWidth = gdk_screen_get_width(screen), screenHeight = gdk_screen_get_height(screen);
  testsupport::WindowUnderTest window;
  TForm1* form = &window.Form();
  form->Show();
  player::TMPlayerControl& view = *form->MPlayerControl1;
  ASSERT_TRUE(WaitUntil([&] { return surfacetest::SurfaceShown(view, 598, 198); }));
  const std::uint64_t xid = surfacetest::SurfaceXid(view);
  form->Playback().PlayChosen(VIDMORA_CLIPS "/clip90.avi");
  ASSERT_TRUE(WaitUntil([&] { return surfacetest::PictureBox(testsupport::GrabWindow(xid)).Height() >= 196; }))
      << "no picture";

  // The clip's picture is 4:3: beside it in the window, above and below it on the 5:4 screen.
  // A view with pieces left in it stays so: the test stops at the first one, within its time limit.
  const auto blackAround = [&](int width, int height) -> testing::AssertionResult {
    // Reading pixels back on every turn of a wait keeps GDK's event source busy and starves GTK's
    // layout: the view's window is awaited at its new size first.
    if (!WaitUntil([&] { return surfacetest::SurfaceShown(view, width, height); }))
      return testing::AssertionFailure() << "the view did not become " << width << "x" << height;
    const surfacetest::Box picture = surfacetest::FittedPicture(width, height, 4, 3);
    testsupport::Pixels seen;
    if (WaitUntil([&] {
          seen = testsupport::GrabWindow(xid);
          return seen.Width == width && seen.Height == height && surfacetest::PictureWithBlackBands(seen, picture);
        }))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "picture at " << surfacetest::PictureBox(seen) << " instead of " << picture
                                       << ", " << surfacetest::LitOutside(seen, picture, 3) << " pixels lit around it";
  };
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round trip " + std::to_string(round));
    Press(*form, GDK_F11);
    ASSERT_TRUE(WaitUntil([&] { return form->FullScreen(); })) << "the window manager did not make it fullscreen";
    ASSERT_TRUE(blackAround(screenWidth, screenHeight));
    Press(*form, GDK_F11);
    ASSERT_TRUE(WaitUntil([&] { return !form->FullScreen(); }));
    ASSERT_TRUE(blackAround(598, 198));
  }
  EXPECT_TRUE(view.IsRunning());
  window.DestroyWindow();
  EXPECT_TRUE(window.Errors.empty());
}

}  // namespace
