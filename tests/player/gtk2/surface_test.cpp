// The player control's native surface on a real form under Xvfb: the event box, its X window and the
// video window inside it, the widget record's life, the design-mode widget and its placeholder read
// back from the X server, and the cases in which Play has no window to hand over.
#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "player/gtk2/video_window.h"
#include "player/gtk2/ws_mplayer_control.h"
#include "player/mplayer_control.h"
#include "tests/player/gtk2/player_view_fixture.h"
#include "tests/support/gtk_test_support.h"
#include "toolkit/widget_set.h"

// After the project's headers: the X headers' macros (Status, None, Bool) clash with names in them.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace {

using namespace surfacetest;
using namespace testsupport;

constexpr std::uint32_t kSilver = 0xC0C0C0;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr const char* kCreateHandleLine = "TWSMPlayerControl.CreateHandle ";
constexpr const char* kPlayLine = "TCustomMPlayerControl.Play";

std::string Clip() { return std::string(VIDMORA_CLIPS) + "/clip3.avi"; }

// A player control that counts the paint and size messages reaching it.
class CountingPlayerControl : public player::TMPlayerControl {
 public:
  using TMPlayerControl::TMPlayerControl;
  int Paints = 0;
  int Sizes = 0;           // every size message
  int InterfaceSizes = 0;  // those reported by the native widget

 protected:
  void WMPaint(toolkit::TLMPaint& message) override {
    ++Paints;
    TMPlayerControl::WMPaint(message);
  }
  void WMSize(toolkit::TLMSize& message) override {
    ++Sizes;
    if (message.SizeType & toolkit::Size_SourceIsInterface) ++InterfaceSizes;
    TMPlayerControl::WMSize(message);
  }
};

// True when (x, y) or one of its eight neighbours is red: where a line falls within a pixel depends
// on the rasteriser.
bool RedNear(const Pixels& pixels, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < pixels.Width && py < pixels.Height && pixels.At(px, py) == kRed) return true;
    }
  return false;
}

TEST(PlayerSurface, AtRunTimeTheHandleIsAnEventBoxWithAnXWindowOfItsOwn) {
  DebugLogCapture log;
  PlayerForm<> view(ScreenTile{1});
  EXPECT_FALSE(view.View->HandleAllocated()) << "construction makes no native window";
  ASSERT_TRUE(view.Show());

  GtkWidget* box = view.View->Handle();
  EXPECT_TRUE(GTK_IS_EVENT_BOX(box));
  ASSERT_FALSE(GTK_WIDGET_NO_WINDOW(box));
  GdkWindow* formClient = view.Form->ClientWidget()->window;
  EXPECT_NE(box->window, formClient);
  EXPECT_EQ(gdk_window_get_parent(box->window), formClient);
  EXPECT_NE(SurfaceXid(*view.View), 0u);
  // MPlayer is handed the window inside it, of the same size.
  EXPECT_NE(VideoXid(*view.View), 0u);
  EXPECT_EQ(player::SurfaceWindowId(*view.View), VideoXid(*view.View));
  int width = 0, height = 0;
  gdk_drawable_get_size(GDK_DRAWABLE(gdk_window_peek_children(box->window)->data), &width, &height);
  EXPECT_EQ(width, kViewWidth);
  EXPECT_EQ(height, kViewHeight);

  // The record that ties the widget to the control exists from the creation on.
  const toolkit::TWidgetInfo* info = toolkit::GetWidgetInfo(box);
  ASSERT_NE(info, nullptr);
  toolkit::TCreateParams params;
  view.View->CreateParams(params);
  EXPECT_EQ(info->LCLObject, view.View);
  EXPECT_EQ(info->Style, params.Style);
  EXPECT_EQ(info->ExStyle, params.ExStyle);
  EXPECT_EQ(info->WndProc, params.WindowClass.lpfnWndProc);
  EXPECT_NE(info->WndProc, nullptr);

  const std::string text = log.Text();
  EXPECT_EQ(CountLines(text, kCreateHandleLine + HexAddress(box)), 1) << text;
  EXPECT_EQ(CountLinesStartingWith(text, kCreateHandleLine), 1) << text;
}

TEST(PlayerSurface, TheWidgetRecordIsReleasedExactlyOnce) {
  // Destroying the control destroys the event box; its "destroy" releases the record. A second
  // destruction of the same widget finds no record (the sanitizer build reports any double free or leak).
  {
    PlayerForm<> view(ScreenTile{2});
    ASSERT_TRUE(view.Show());
    GtkWidget* box = GTK_WIDGET(g_object_ref(view.View->Handle()));  // kept to look at it afterwards
    ASSERT_NE(toolkit::GetWidgetInfo(box), nullptr);
    view.Form->FreeAndNil(view.View);
    EXPECT_EQ(toolkit::GetWidgetInfo(box), nullptr);
    gtk_widget_destroy(box);
    EXPECT_EQ(toolkit::GetWidgetInfo(box), nullptr);
    g_object_unref(box);
  }
  // A widget that no longer carries a record when it is destroyed is left alone.
  {
    PlayerForm<> view(ScreenTile{2});
    ASSERT_TRUE(view.Show());
    const void* control = view.View;
    std::unique_ptr<toolkit::TWidgetInfo> taken(static_cast<toolkit::TWidgetInfo*>(
        g_object_steal_data(G_OBJECT(view.View->Handle()), toolkit::kWidgetInfoKey)));
    ASSERT_NE(taken, nullptr);
    view.Form->FreeAndNil(view.View);
    EXPECT_EQ(taken->LCLObject, control);
  }
}

TEST(PlayerSurface, InDesignModeAnOrdinaryWidgetShowsThePlaceholder) {
  DebugLogCapture log;
  PlayerForm<CountingPlayerControl> view(ScreenTile{8}, /*designing=*/true);
  ASSERT_TRUE(view.Show());
  GtkWidget* widget = view.View->Handle();
  EXPECT_FALSE(GTK_IS_EVENT_BOX(widget));
  EXPECT_EQ(CountLinesStartingWith(log.Text(), kCreateHandleLine), 0);

  constexpr int W = kViewWidth, H = kViewHeight;
  const std::uint64_t xid = SurfaceXid(*view.View);
  // Reading pixels back on every turn of the loop keeps GDK's event source busy and starves its redraw,
  // so the first paint is awaited before reading.
  ASSERT_TRUE(WaitUntil([&] { return view.View->Paints > 0; })) << "the design-mode window was never painted";
  Pixels shot;
  ASSERT_TRUE(WaitUntil([&] {
    shot = GrabWindow(xid);
    return shot.Width == W && shot.Height == H && shot.At(W / 2, H / 4) == kSilver;
  })) << "no placeholder in the design-mode window";

  // Silver fill away from the lines.
  for (auto [x, y] :
       std::array<std::pair<int, int>, 4>{{{W / 2, H / 4}, {W / 2, 3 * H / 4}, {W / 4, H / 2}, {3 * W / 4, H / 2}}})
    EXPECT_EQ(shot.At(x, y), kSilver) << x << "," << y;
  // Red outline: the rectangle ends one pixel inside the right and bottom edges.
  for (auto [x, y] : std::array<std::pair<int, int>, 4>{{{0, H / 3}, {W - 2, H / 3}, {W / 3, 0}, {W / 3, H - 2}}})
    EXPECT_EQ(shot.At(x, y), kRed) << x << "," << y;
  // Red diagonals, corner to corner.
  for (int x = W / 8; x < W; x += W / 8) {
    EXPECT_TRUE(RedNear(shot, x, x * H / W)) << "falling diagonal at x=" << x;
    EXPECT_TRUE(RedNear(shot, x, H - x * H / W)) << "rising diagonal at x=" << x;
  }

  // A control being designed starts no player.
  view.View->SetFilename(Clip());
  view.View->Play();
  EXPECT_FALSE(view.View->IsRunning());
  EXPECT_EQ(CountLinesStartingWith(log.Text(), kPlayLine), 0);
}

gboolean CountExpose(GtkWidget* /*widget*/, GdkEventExpose* /*event*/, gpointer count) {
  ++*static_cast<int*>(count);
  return FALSE;
}

TEST(PlayerSurface, AtRunTimeTheControlPaintsNothingAndTheSurfaceSendsNoMessages) {
  PlayerForm<CountingPlayerControl> view(ScreenTile{9});
  ASSERT_TRUE(view.Show());
  const int sizesBefore = view.View->Sizes;
  int surfaceExposes = 0;
  g_signal_connect(view.View->Handle(), "expose-event", G_CALLBACK(CountExpose), &surfaceExposes);

  // A new size and forced redraws: the event box is exposed and allocated again.
  const int w = kViewWidth - 64, h = kViewHeight - 48;
  view.Form->SetBounds(view.Form->Left(), view.Form->Top(), w, h);
  ASSERT_TRUE(WaitUntil([&] { return SurfaceShown(*view.View, w, h); }));
  GdkWindow* window = view.View->Handle()->window;
  gdk_window_invalidate_rect(window, nullptr, TRUE);
  gdk_window_process_updates(window, TRUE);
  view.View->Repaint();
  PumpEvents();

  EXPECT_GT(surfaceExposes, 0) << "the surface was not exposed";
  EXPECT_EQ(view.View->Paints, 0);
  EXPECT_EQ(view.View->InterfaceSizes, 0);
  // The toolkit's own notice of the new size still reaches the control.
  EXPECT_GT(view.View->Sizes, sizesBefore);

  // Nothing of the placeholder shows: the surface is plain.
  const Pixels shot = GrabWindow(SurfaceXid(*view.View));
  ASSERT_EQ(shot.Width, w);
  ASSERT_EQ(shot.Height, h);
  EXPECT_LE(DistinctColours(shot), 1u);
  EXPECT_NE(shot.At(w / 2, h / 2), kSilver);
  EXPECT_NE(shot.At(w / 2, h / 2), kRed);
}

TEST(PlayerSurface, PlayWithoutAWindowToHandOverStartsNothing) {
  DebugLogCapture log;
  // On a form that has not been shown: no native window yet.
  PlayerForm<> view(ScreenTile{5});
  view.View->SetFilename(Clip());
  view.View->Play();
  EXPECT_FALSE(view.View->HandleAllocated());
  EXPECT_FALSE(view.View->IsRunning());
  EXPECT_EQ(view.View->PlayerProcess(), nullptr);
  EXPECT_FALSE(view.View->PollTimer()->Enabled());

  // A native window outside any top-level window has no X window: an id of 0 would send the video
  // to the root window.
  auto loose = toolkit::MakeComponent<player::TMPlayerControl>();
  loose->SetFilename(Clip());
  loose->HandleNeeded();
  ASSERT_TRUE(loose->HandleAllocated());
  loose->Play();
  EXPECT_FALSE(loose->IsRunning());
  EXPECT_EQ(player::SurfaceWindowId(*loose), 0u);

  EXPECT_EQ(CountLinesStartingWith(log.Text(), kPlayLine), 0);
  EXPECT_TRUE(ChildProcesses().empty());
}

struct Geometry {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.Width << "x" << g.Height << "+" << g.X << "+" << g.Y;
}

// The window's place in its parent and its size, as the X server has them.
Geometry XGeometry(std::uint64_t xid) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(display, xid, &root, &x, &y, &width, &height, &border, &depth);
  return {x, y, static_cast<int>(width), static_cast<int>(height)};
}

// Made smaller than MPlayer survives (a bar above it, a window made small from outside), the view keeps
// the video window at the smallest size it may have, centred on the view, which cuts it: the video
// window is never configured to less, and takes the view's size again once it is large enough.
TEST(PlayerSurface, TheVideoWindowNeverGetsSmallerThanItsMinimumAndTheViewCutsIt) {
  PlayerForm<> view(ScreenTile{13});
  ASSERT_TRUE(view.Show());
  const std::uint64_t video = VideoXid(*view.View);
  ASSERT_NE(video, 0u);
  ConfigureWatch watch(video);
  constexpr int kMinW = player::kMinimumVideoWidth, kMinH = player::kMinimumVideoHeight;

  struct Case {
    int Width, Height;
    Geometry Video;  // where the video window lies in the view
  };
  for (const Case& c :
       {Case{320, 10, {0, (10 - kMinH) / 2, 320, kMinH}}, Case{12, 240, {(12 - kMinW) / 2, 0, kMinW, 240}},
        Case{30, 20, {(30 - kMinW) / 2, (20 - kMinH) / 2, kMinW, kMinH}},
        Case{kMinW, kMinH + 1, {0, 0, kMinW, kMinH + 1}},
        Case{kViewWidth, kViewHeight, {0, 0, kViewWidth, kViewHeight}}}) {
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
    view.Form->SetBounds(view.Form->Left(), view.Form->Top(), c.Width, c.Height);
    ASSERT_TRUE(WaitUntil([&] { return SurfaceShown(*view.View, c.Width, c.Height); }));
    EXPECT_EQ(XGeometry(video), c.Video);
    EXPECT_EQ(VideoXid(*view.View), video) << "the video window was made again";
  }
  const std::vector<std::pair<int, int>> sizes = watch.Sizes();
  EXPECT_FALSE(sizes.empty()) << "the video window was never configured";
  for (const auto& [width, height] : sizes) {
    EXPECT_GE(width, kMinW);
    EXPECT_GE(height, kMinH);
  }
}

}  // namespace
