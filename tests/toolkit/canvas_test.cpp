// The control canvas, checked on pixels read back from the X server: a rectangle filled with the
// brush and outlined with the pen, its right and bottom edges left out; a line whose end point is left
// out and whose other pixels are those of the full line; drawing on a handed-in drawable or on the
// control's own window.
#include "toolkit/canvas.h"

#include <gtest/gtest.h>
// After gtest: the X headers define macros (None) that gtest's own names would collide with.
#include <gdk/gdkx.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/gtk_test_support.h"
#include "toolkit/form.h"
#include "toolkit/win_control.h"

namespace toolkit {
namespace {

using testsupport::Pixels;
using testsupport::WaitUntil;

constexpr std::uint32_t kRed = 0xFF0000, kSilver = 0xC0C0C0, kBlack = 0x000000, kWhite = 0xFFFFFF;

struct PixmapDeleter {
  void operator()(GdkPixmap* p) const { g_object_unref(p); }
};
using PixmapPtr = std::unique_ptr<GdkPixmap, PixmapDeleter>;

// An off-screen drawable of the screen's depth, filled with one colour.
PixmapPtr MakePixmap(int width, int height, std::uint32_t rgb) {
  GdkColormap* colormap = gdk_screen_get_system_colormap(gdk_screen_get_default());
  PixmapPtr pixmap(gdk_pixmap_new(nullptr, width, height, gdk_visual_get_depth(gdk_colormap_get_visual(colormap))));
  gdk_drawable_set_colormap(GDK_DRAWABLE(pixmap.get()), colormap);
  GdkGC* gc = gdk_gc_new(GDK_DRAWABLE(pixmap.get()));
  GdkColor c{0, static_cast<guint16>((rgb >> 16 & 0xFF) * 257), static_cast<guint16>((rgb >> 8 & 0xFF) * 257),
             static_cast<guint16>((rgb & 0xFF) * 257)};
  gdk_gc_set_rgb_fg_color(gc, &c);
  gdk_draw_rectangle(GDK_DRAWABLE(pixmap.get()), gc, TRUE, 0, 0, width, height);
  g_object_unref(gc);
  return pixmap;
}

// The full line as X draws it, both end points included.
void DrawFullLine(GdkPixmap* pixmap, int x1, int y1, int x2, int y2) {
  GdkGC* gc = gdk_gc_new(GDK_DRAWABLE(pixmap));
  GdkColor red{0, 0xFFFF, 0, 0};
  gdk_gc_set_rgb_fg_color(gc, &red);
  gdk_draw_line(GDK_DRAWABLE(pixmap), gc, x1, y1, x2, y2);
  g_object_unref(gc);
}

int Count(const Pixels& p, std::uint32_t rgb) {
  int n = 0;
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) n += p.At(x, y) == rgb;
  return n;
}

TEST(Canvas, LineLeavesOutItsEndPointAndKeepsEveryOtherPixelOfTheFullLine) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Width and height of the drawable: 161 x 91, room for the diagonals of a 160 x 90 control.
  const Case cases[] = {
      {0, 5, 20, 5}, {3, 0, 3, 30},   {0, 0, 12, 12},  {0, 0, 10, 3},    {2, 1, 5, 17}, {20, 10, 3, 2},
      {30, 2, 0, 9}, {0, 0, 160, 90}, {0, 90, 160, 0}, {7, 40, 150, 41}, {1, 1, 2, 2},
  };
  Owned<TWinControl> control = MakeComponent<TWinControl>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " -> " + std::to_string(c.x2) + "," +
                 std::to_string(c.y2));
    PixmapPtr drawn = MakePixmap(161, 91, kWhite);
    TControlCanvas canvas(*control);
    canvas.Pen.Color = clRed;
    canvas.Bind(GDK_DRAWABLE(drawn.get()));
    canvas.Line(c.x1, c.y1, c.x2, c.y2);
    canvas.Release();
    const Pixels got = testsupport::GrabDrawable(GDK_DRAWABLE(drawn.get()));

    PixmapPtr full = MakePixmap(161, 91, kWhite);
    DrawFullLine(full.get(), c.x1, c.y1, c.x2, c.y2);
    const Pixels reference = testsupport::GrabDrawable(GDK_DRAWABLE(full.get()));

    ASSERT_EQ(got.Width, 161);
    EXPECT_EQ(got.At(c.x2, c.y2), kWhite);
    EXPECT_EQ(got.At(c.x1, c.y1), kRed);
    EXPECT_EQ(Count(got, kRed), Count(reference, kRed) - 1);
    int differing = 0;
    for (int y = 0; y < 91; ++y)
      for (int x = 0; x < 161; ++x)
        if ((x != c.x2 || y != c.y2) && got.At(x, y) != reference.At(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
  }
}

TEST(Canvas, RectangleFillsWithTheBrushOutlinesWithThePenAndLeavesOutRightAndBottom) {
  Owned<TWinControl> control = MakeComponent<TWinControl>();
  PixmapPtr pixmap = MakePixmap(60, 40, kWhite);
  TControlCanvas canvas(*control);
  canvas.Brush.Color = clSilver;
  canvas.Pen.Color = clRed;
  canvas.Bind(GDK_DRAWABLE(pixmap.get()));
  canvas.Rectangle(10, 5, 40, 25);
  canvas.Rectangle(50, 30, 50, 35);  // empty: nothing drawn
  canvas.Rectangle(55, 35, 52, 38);  // inverted: nothing drawn
  canvas.Release();
  const Pixels p = testsupport::GrabDrawable(GDK_DRAWABLE(pixmap.get()));
  for (int x = 10; x < 40; ++x) {
    EXPECT_EQ(p.At(x, 5), kRed) << x;
    EXPECT_EQ(p.At(x, 24), kRed) << x;
    EXPECT_EQ(p.At(x, 25), kWhite) << x;
  }
  for (int y = 5; y < 25; ++y) {
    EXPECT_EQ(p.At(10, y), kRed) << y;
    EXPECT_EQ(p.At(39, y), kRed) << y;
    EXPECT_EQ(p.At(40, y), kWhite) << y;
    EXPECT_EQ(p.At(9, y), kWhite) << y;
  }
  EXPECT_EQ(p.At(11, 6), kSilver);
  EXPECT_EQ(p.At(38, 23), kSilver);
  EXPECT_EQ(p.At(25, 15), kSilver);
  EXPECT_EQ(Count(p, kSilver), 28 * 18);
  EXPECT_EQ(Count(p, kRed), 2 * 30 + 2 * 18);
}

TEST(Canvas, WithoutAWindowNothingIsDrawnAndNoWindowIsMade) {
  Owned<TWinControl> control = MakeComponent<TWinControl>();
  TControlCanvas canvas(*control);
  canvas.Rectangle(0, 0, 10, 10);
  canvas.Line(0, 0, 10, 10);
  EXPECT_FALSE(control->HandleAllocated());
}

// A control that paints through a canvas from its paint message, as the player control does in
// design mode: onto the message's drawable, or (without binding it) onto its own window.
class TPaintedControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::function<void(TControlCanvas&, GdkDrawable* dc)> Paint;
  int Paints = 0;

 protected:
  void WMPaint(TLMPaint& message) override {
    TWinControl::WMPaint(message);
    ++Paints;
    if (Paint) Paint(canvas_, message.DC);
  }

 private:
  TControlCanvas canvas_{*this};
};

struct PaintedWindow {
  Owned<TForm> Form = MakeComponent<TForm>();
  TPaintedControl* Control = Form->Make<TPaintedControl>();
  // Read back on a display of its own (widgets.cmake), where no other window covers it.
  PaintedWindow() {
    Form->SetBounds(1060, 20, 200, 120);
    Control->SetBounds(20, 10, 160, 90);
    Control->SetParent(Form.get());
  }
  Pixels Grab() { return testsupport::GrabWindow(gdk_x11_drawable_get_xid(Control->Handle()->window)); }
};

TEST(Canvas, PaintsOnTheRealWindowThroughTheMessageDrawableOrTheControlsOwnWindow) {
  for (bool bind : {true, false}) {
    SCOPED_TRACE(bind ? "bound to the message's drawable" : "on the control's own window");
    PaintedWindow w;
    w.Control->Paint = [&](TControlCanvas& canvas, GdkDrawable* dc) {
      if (bind) canvas.Bind(dc);
      canvas.Brush.Color = clSilver;
      canvas.Pen.Color = clRed;
      canvas.Rectangle(0, 0, 159, 89);
      canvas.Line(0, 0, 160, 90);
      canvas.Pen.Color = clBlack;
      canvas.Line(0, 89, 159, 0);
      if (bind) canvas.Release();
    };
    w.Form->Show();
    Pixels p;
    ASSERT_TRUE(WaitUntil([&] {
      if (w.Control->Paints == 0) return false;
      p = w.Grab();
      return p.Width == 160 && p.At(80, 10) == kSilver;
    }));
    EXPECT_EQ(p.At(0, 0), kRed);
    EXPECT_EQ(p.At(158, 0), kRed);
    EXPECT_EQ(p.At(0, 89), kBlack);  // start of the black line, below the outline
    EXPECT_EQ(p.At(0, 88), kRed);
    EXPECT_EQ(p.At(100, 88), kRed);
    EXPECT_EQ(p.At(158, 50), kRed);
    EXPECT_EQ(p.At(120, 30), kSilver);
    // Right and bottom edges left out: the window's own background shows there.
    const std::uint32_t background = p.At(159, 50);
    EXPECT_NE(background, kRed);
    EXPECT_NE(background, kSilver);
    EXPECT_EQ(p.At(80, 89), background);
    EXPECT_EQ(p.At(159, 0), background);  // end point of the black line
    EXPECT_EQ(p.At(159, 89), kRed);       // last pixel of the red diagonal before its end point
  }
}

}  // namespace
}  // namespace toolkit
