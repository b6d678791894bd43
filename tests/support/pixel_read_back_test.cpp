// The helpers that read pixels back from the X server: what they read is the window's own, and where
// another window covers the one read, the read fails the test, saying so, instead of handing back the
// other window's pixels as this one's. Runs on an X display of its own, where only its windows are.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>

#include "tests/support/gtk_test_support.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with names in the headers above.
#include <gdk/gdkx.h>

namespace {

using testsupport::Pixels;
using testsupport::WaitUntil;

struct WidgetDestroy {
  void operator()(GtkWidget* widget) const { gtk_widget_destroy(widget); }
};
using WindowPtr = std::unique_ptr<GtkWidget, WidgetDestroy>;

// A shown window of one colour, not managed (no window manager runs here anyway), that counts its
// paints: nothing is read from it before the first one, which GDK would then never make.
struct ColouredWindow {
  WindowPtr Window;
  int Paints = 0;

  ColouredWindow(int x, int y, int width, int height, const char* colour) : Window(gtk_window_new(GTK_WINDOW_POPUP)) {
    gtk_window_move(GTK_WINDOW(Window.get()), x, y);
    gtk_widget_set_size_request(Window.get(), width, height);
    GdkColor fill;
    gdk_color_parse(colour, &fill);
    gtk_widget_modify_bg(Window.get(), GTK_STATE_NORMAL, &fill);
    g_signal_connect_after(Window.get(), "expose-event",
                           G_CALLBACK(+[](GtkWidget*, GdkEventExpose*, gpointer self) -> gboolean {
                             ++static_cast<ColouredWindow*>(self)->Paints;
                             return FALSE;
                           }),
                           this);
    gtk_widget_show(Window.get());
  }
  ColouredWindow(const ColouredWindow&) = delete;
  ColouredWindow& operator=(const ColouredWindow&) = delete;

  bool Painted() const { return Paints > 0 && gdk_window_is_viewable(Window->window); }
};

TEST(PixelReadBack, AWindowIsReadAsItIsShownAndACoveredOneFailsTheTestSayingSo) {
  ColouredWindow under(100, 100, 200, 100, "#ff0000");
  ASSERT_TRUE(WaitUntil([&] { return under.Painted(); }));
  testsupport::PumpEvents();
  GdkWindow* window = under.Window->window;
  const std::uint64_t xid = gdk_x11_drawable_get_xid(window);
  Pixels alone;
  ASSERT_TRUE(WaitUntil([&] {
    alone = testsupport::GrabWindow(xid);
    return alone.Width == 200 && alone.At(199, 99) == 0xff0000;
  }));
  EXPECT_EQ(testsupport::GrabDrawable(GDK_DRAWABLE(window)).Rgb, alone.Rgb);

  // Another window over one corner: neither helper reads, and each fails the test.
  ColouredWindow over(250, 170, 100, 100, "#0000ff");
  ASSERT_TRUE(WaitUntil([&] { return over.Painted(); }));
  Pixels covered;
  EXPECT_NONFATAL_FAILURE(covered = testsupport::GrabWindow(xid), "covers");
  EXPECT_EQ(covered.Width, 0);
  EXPECT_NONFATAL_FAILURE(covered = testsupport::GrabDrawable(GDK_DRAWABLE(window)), "covers");
  EXPECT_TRUE(covered.Rgb.empty());

  // Beside it, not over it: read again.
  gtk_window_move(GTK_WINDOW(over.Window.get()), 400, 100);
  ASSERT_TRUE(WaitUntil([&] {
    int x = 0, y = 0;
    gdk_window_get_origin(over.Window->window, &x, &y);
    return x == 400;
  }));
  // The part that was covered is painted again before it is read.
  EXPECT_TRUE(WaitUntil([&] {
    const Pixels again = testsupport::GrabWindow(xid);
    return again.Rgb == alone.Rgb;
  }));
}

}  // namespace
