// Fullscreen under a real window manager (openbox, started for this test on a display of its own):
// the window takes the manager's fullscreen state, hides both bars and gives the picture the
// screen; leaving gives back the bars, the size and the place. The pointer hides after resting over
// the picture and comes back when it moves. In fullscreen the menu on the picture opens above it, by
// a right-click and by Shift+F10, shows fullscreen checked and acts. A motion over the picture
// shows the bar of controls over the lower part of the screen without ever resizing the picture.
// With the real MPlayer playing, the bands around the picture are black after every way in and out.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Before the X headers, whose macros (None, Bool) clash with their names.
#include <gtest/gtest.h>

#include "app/logic/key_bindings.h"
#include "app/window/everyday_controls.h"
#include "app/window/fullscreen_bar.h"
#include "app/window/keys_window.h"
#include "app/window/main_form.h"
#include "app/window/picture_menu.h"
#include "app/window/playback_coordinator.h"
#include "app/window/volume_control.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "tests/app/menu_probe.h"
#include "tests/app/window_fixture.h"
#include "tests/app/window_input.h"
#include "tests/fakes/fake_player.h"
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

// The size of an X window as the X server has it.
Geometry ServerSize(GdkWindow* window) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(display, GDK_WINDOW_XID(window), &root, &x, &y, &width, &height, &border, &depth);
  return {x, y, static_cast<int>(width), static_cast<int>(height)};
}

// A left click at `x` along a scale, on the range's own input window, as the X server reports it.
void ClickScale(GtkWidget* scale, int x) {
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(GTK_RANGE(scale)->event_window));
    event->button.time = GDK_CURRENT_TIME;
    event->button.button = 1;
    event->button.x = x;
    event->button.y = scale->allocation.height / 2.0;
    event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

// The middle of a widget, on the screen.
void WarpTo(GtkWidget* widget) {
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_toplevel(widget)->window, &x, &y);
  WarpPointer(x + widget->allocation.x + widget->allocation.width / 2,
              y + widget->allocation.y + widget->allocation.height / 2);
}

TEST(FullScreenTest, TheBarShowsOnMotionActsAndHidesWithoutResizingThePicture) {
  ASSERT_TRUE(WaitUntil(ManagerAnnounced)) << "no window manager runs on this display";
  GdkScreen* screen = gdk_screen_get_default();
  const int screenWidth = gdk_screen_get_width(screen), screenHeight = gdk_screen_get_height(screen);
  // A file of 125.5 s whose playback starts at once and lasts until "quit".
  fakes::FakePlayer fake({"--print", "ID_LENGTH=125.50", "--print", "Starting playback..."});
  testsupport::WindowUnderTest window;
  TForm1* form = &window.Form();
  ASSERT_TRUE(window.ShowAndWaitForPlayerView());
  GtkWidget* picture = form->MPlayerControl1->Handle();
  window.Player().SetPlayerPath(fake.Path());
  form->Playback().PlayFiles({"/m/a.avi"});
  ASSERT_TRUE(WaitUntil([&] { return window.Player().Duration() > 0.0f; }));
  app::EverydayControls& everyday = form->Everyday();
  app::FullScreenBar& bar = everyday.Bar();

  // Outside fullscreen a motion shows no bar.
  WarpTo(picture);
  testsupport::PumpEvents();
  EXPECT_FALSE(bar.Shown());

  Press(*form, GDK_f);
  ASSERT_TRUE(WaitUntil([&] { return form->FullScreen(); })) << "the window manager did not make it fullscreen";
  const Geometry full{0, 0, screenWidth, screenHeight};
  ASSERT_TRUE(WaitUntil([&] { return ServerSize(picture->window) == full; })) << ServerSize(picture->window);
  // Every size the picture is given from here on, while the bar shows and hides.
  std::vector<Geometry> allocations;
  const gulong watch =
      g_signal_connect(picture, "size-allocate", G_CALLBACK(+[](GtkWidget*, GtkAllocation* a, gpointer sizes) {
                         static_cast<std::vector<Geometry>*>(sizes)->push_back({a->x, a->y, a->width, a->height});
                       }),
                       &allocations);
  auto pictureKeptItsSize = [&] {
    for (const Geometry& g : allocations) EXPECT_EQ(g, full) << "the picture was resized";
    EXPECT_EQ(ServerSize(picture->window), full);
  };

  // A motion over the picture shows the bar along the bottom of the screen, above the window.
  WarpPointer(screenWidth / 2, screenHeight / 3);
  ASSERT_TRUE(WaitUntil([&] { return bar.Shown() && gdk_window_is_viewable(bar.Window()->window); }))
      << "no bar on motion";
  GtkWidget* barWindow = bar.Window();
  EXPECT_TRUE(WaitUntil([&] {
    const Geometry placed = Placed(*form), at = [&] {
      Geometry g;
      gdk_window_get_origin(barWindow->window, &g.X, &g.Y);
      gdk_drawable_get_size(barWindow->window, &g.Width, &g.Height);
      return g;
    }();
    return placed == full && at.X == 0 && at.Width == screenWidth && at.Y + at.Height == screenHeight &&
           at.Height < screenHeight / 2;
  }));
  EXPECT_TRUE(StackedAbove(barWindow->window, form->Handle()->window));
  EXPECT_EQ(bar.LengthText(), form->LbDuree->Caption());
  EXPECT_FALSE(PointerBlank(picture));
  pictureKeptItsSize();

  // At rest it hides with the pointer.
  EXPECT_TRUE(WaitUntil([&] { return !bar.Shown() && PointerBlank(picture); })) << "the bar stayed at rest";
  pictureKeptItsSize();

  // Over the bar it stays once the pointer has rested, and nothing waits any longer.
  WarpPointer(screenWidth / 2 + 20, screenHeight / 3);
  ASSERT_TRUE(WaitUntil([&] { return bar.Shown(); }));
  WarpTo(bar.PlayButton());
  ASSERT_TRUE(WaitUntil([&] { return bar.PointerInside(); })) << "the pointer never entered the bar";
  ASSERT_TRUE(WaitUntil([&] { return !everyday.PointerTimer()->Enabled(); }));
  EXPECT_TRUE(bar.Shown());

  // A click on its seek bar goes to the moment under the pointer, as the window's seek bar does.
  GtkWidget* seek = bar.SeekScale();
  ClickScale(seek, seek->allocation.width * 3 / 4);
  const int target = form->TrackBarVideo->Position();
  EXPECT_GT(target, 80);
  EXPECT_LT(target, 110);
  char seekLine[64];
  std::snprintf(seekLine, sizeof seekLine, "pausing_keep seek %d.000 2", target);
  EXPECT_TRUE(WaitUntil([&] { return fake.Received(seekLine); })) << "no " << seekLine;

  // Play/pause pauses, as its key does; the volume scale is the window's.
  ASSERT_FALSE(window.Player().Paused());
  gtk_button_clicked(GTK_BUTTON(bar.PlayButton()));
  EXPECT_TRUE(window.Player().Paused());
  gtk_range_set_value(GTK_RANGE(bar.VolumeScale()), 40);
  EXPECT_EQ(form->Volume().Scale()->Position(), 40);
  EXPECT_EQ(form->Volume().Level(), 40);
  EXPECT_TRUE(bar.Shown());

  // Back on the picture, it hides at rest again.
  WarpPointer(screenWidth / 2, screenHeight / 3);
  EXPECT_TRUE(WaitUntil([&] { return !bar.Shown() && PointerBlank(picture); })) << "the bar stayed at rest";
  pictureKeptItsSize();

  // While the menu is open the end of the rest hides nothing; once it is closed, the rest does.
  WarpPointer(screenWidth / 2 + 20, screenHeight / 3);
  ASSERT_TRUE(WaitUntil([&] { return bar.Shown(); }));
  toolkit::TPopupMenu& popup = everyday.Menu().Menu();
  windowinput::PressButton(picture, 3);
  ASSERT_TRUE(WaitUntil([&] { return menuprobe::Shown(popup.Menu()); })) << "the menu did not open";
  toolkit::TTimer* rest = everyday.PointerTimer();
  rest->OnTimer(rest);  // the rest's end, at once
  EXPECT_TRUE(bar.Shown());
  EXPECT_FALSE(PointerBlank(picture));
  EXPECT_TRUE(rest->Enabled());
  windowinput::PressIn(gtk_widget_get_toplevel(popup.Menu()), GDK_Escape);
  ASSERT_FALSE(popup.IsOpen());
  EXPECT_TRUE(WaitUntil([&] { return !bar.Shown() && PointerBlank(picture); })) << "the bar stayed at rest";

  // Its last button leaves fullscreen; the bar goes with it.
  WarpPointer(screenWidth / 2, screenHeight / 3);
  ASSERT_TRUE(WaitUntil([&] { return bar.Shown(); }));
  pictureKeptItsSize();
  g_signal_handler_disconnect(picture, watch);
  gtk_button_clicked(GTK_BUTTON(bar.LeaveButton()));
  ASSERT_TRUE(WaitUntil([&] { return !form->FullScreen(); }));
  EXPECT_FALSE(bar.Shown());
  EXPECT_TRUE(form->Panel2->Visible());
  WarpTo(picture);
  testsupport::PumpEvents();
  EXPECT_FALSE(bar.Shown());
  EXPECT_FALSE(everyday.PointerTimer()->Enabled());
  EXPECT_TRUE(window.Errors.empty());
}

}  // namespace
