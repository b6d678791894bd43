// The track bar: Position kept within Min..Max, OnChange for every change of Position (by code or by
// the user through the scale's adjustment) and for nothing else, a Max below Min lowering Min, and a
// left click that jumps to the point clicked while dragging stays what it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/gtk_test_support.h"
#include "toolkit/form.h"
#include "toolkit/track_bar.h"

namespace toolkit {
namespace {

using testsupport::WaitUntil;

struct Step {
  const char* what;
  std::function<void(TTrackBar&)> change;
  int min, max, position;
  int changes;  // OnChange calls this step raises
};

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"defaults", [](TTrackBar&) {}, 0, 10, 0, 0},
      {"position inside", [](TTrackBar& b) { b.SetPosition(5); }, 0, 10, 5, 1},
      {"same position", [](TTrackBar& b) { b.SetPosition(5); }, 0, 10, 5, 0},
      {"position above max", [](TTrackBar& b) { b.SetPosition(20); }, 0, 10, 10, 1},
      {"position below min", [](TTrackBar& b) { b.SetPosition(-3); }, 0, 10, 0, 1},
      {"below min again", [](TTrackBar& b) { b.SetPosition(-3); }, 0, 10, 0, 0},
      {"position 7", [](TTrackBar& b) { b.SetPosition(7); }, 0, 10, 7, 1},
      {"max below position", [](TTrackBar& b) { b.SetMax(5); }, 0, 5, 5, 1},
      {"same max", [](TTrackBar& b) { b.SetMax(5); }, 0, 5, 5, 0},
      {"max below min lowers min", [](TTrackBar& b) { b.SetMax(-2); }, -2, -2, -2, 1},
      {"min above max raises max", [](TTrackBar& b) { b.SetMin(3); }, 3, 3, 3, 1},
      {"wider range keeps position", [](TTrackBar& b) { b.SetMax(600); }, 3, 600, 3, 0},
      {"long media", [](TTrackBar& b) { b.SetPosition(599); }, 3, 600, 599, 1},
      {"min above position", [](TTrackBar& b) { b.SetMin(600); }, 600, 600, 600, 1},
      {"back to zero", [](TTrackBar& b) { b.SetMin(0); }, 0, 600, 600, 0},
  };
  return steps;
}

void RunSteps(TTrackBar& bar) {
  int changes = 0;
  std::vector<int> seen;
  bar.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &bar);
    seen.push_back(bar.Position());
    ++changes;
  };
  GtkAdjustment* adjustment = bar.HandleAllocated() ? gtk_range_get_adjustment(GTK_RANGE(bar.Handle())) : nullptr;
  for (const Step& s : Steps()) {
    SCOPED_TRACE(s.what);
    const int before = changes;
    s.change(bar);
    EXPECT_EQ(bar.Min(), s.min);
    EXPECT_EQ(bar.Max(), s.max);
    EXPECT_EQ(bar.Position(), s.position);
    EXPECT_EQ(changes - before, s.changes);
    if (s.changes > 0) {
      EXPECT_EQ(seen.back(), s.position);  // the handler sees the new position
    }
    if (adjustment) {
      // The scale shows what the bar holds.
      EXPECT_EQ(gtk_adjustment_get_value(adjustment), s.position);
      EXPECT_EQ(gtk_adjustment_get_lower(adjustment), s.min);
      EXPECT_GE(gtk_adjustment_get_upper(adjustment), s.max);
    }
  }
  bar.OnChange = nullptr;
}

TEST(TrackBar, CodeChangesWithoutAWidget) {
  Owned<TTrackBar> bar = MakeComponent<TTrackBar>();
  RunSteps(*bar);
  EXPECT_FALSE(bar->HandleAllocated());
}

struct ShownBar {
  Owned<TForm> Form = MakeComponent<TForm>();
  TTrackBar* Bar = Form->Make<TTrackBar>();
  ShownBar() {
    Form->SetBounds(0, 0, 500, 60);
    Bar->SetBounds(10, 10, 448, 40);
    Bar->SetParent(Form.get());
    Form->Show();
    EXPECT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(Bar->Handle()); }));
  }
  GtkAdjustment* Adjustment() { return gtk_range_get_adjustment(GTK_RANGE(Bar->Handle())); }
};

TEST(TrackBar, CodeChangesOnAShownScale) {
  ShownBar w;
  RunSteps(*w.Bar);
}

TEST(TrackBar, UserMovesThroughTheAdjustmentRaiseOnChangeOncePerNewPosition) {
  ShownBar w;
  int changes = 0;
  w.Bar->OnChange = [&](TObject*) { ++changes; };
  GtkAdjustment* adjustment = w.Adjustment();

  gtk_adjustment_set_value(adjustment, 4);
  EXPECT_EQ(w.Bar->Position(), 4);
  EXPECT_EQ(changes, 1);
  // Not a whole step away: still position 4.
  gtk_adjustment_set_value(adjustment, 4.3);
  EXPECT_EQ(w.Bar->Position(), 4);
  EXPECT_EQ(changes, 1);
  gtk_adjustment_set_value(adjustment, 6.6);
  EXPECT_EQ(w.Bar->Position(), 7);
  EXPECT_EQ(changes, 2);
  gtk_adjustment_set_value(adjustment, 10);
  EXPECT_EQ(w.Bar->Position(), 10);
  EXPECT_EQ(changes, 3);

  // The same position set by code afterwards raises nothing.
  w.Bar->SetPosition(10);
  EXPECT_EQ(changes, 3);
  // A code change is not echoed back by the adjustment as a second change.
  w.Bar->SetPosition(2);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(gtk_adjustment_get_value(adjustment), 2);
}

// The scale's own slider moves (what its key bindings and scroll wheel do) move the bar.
TEST(TrackBar, SliderMovesOfTheScaleMoveThePosition) {
  ShownBar w;
  int changes = 0;
  w.Bar->OnChange = [&](TObject*) { ++changes; };
  w.Bar->SetPosition(3);
  ASSERT_EQ(changes, 1);
  GtkWidget* scale = w.Bar->Handle();
  g_signal_emit_by_name(scale, "move-slider", GTK_SCROLL_STEP_RIGHT);
  EXPECT_EQ(w.Bar->Position(), 4);
  EXPECT_EQ(changes, 2);
  g_signal_emit_by_name(scale, "move-slider", GTK_SCROLL_END);
  EXPECT_EQ(w.Bar->Position(), 10);
  EXPECT_EQ(changes, 3);
}

// The pointer over the scale as GTK hands it to the widget: button and motion events on the range's
// own input window, at `x` along it and half-way down.
struct Pointer {
  GtkWidget* Scale;
  GdkWindow* Input() const { return GTK_RANGE(Scale)->event_window; }
  void Send(GdkEventType type, int x, guint button = 1, guint state = 0) const {
    GdkEvent* event = gdk_event_new(type);
    const double y = Scale->allocation.height / 2.0;
    if (type == GDK_MOTION_NOTIFY) {
      event->motion.window = GDK_WINDOW(g_object_ref(Input()));
      event->motion.time = GDK_CURRENT_TIME;
      event->motion.x = x;
      event->motion.y = y;
      event->motion.state = state;
    } else {
      event->button.window = GDK_WINDOW(g_object_ref(Input()));
      event->button.time = GDK_CURRENT_TIME;
      event->button.button = button;
      event->button.x = x;
      event->button.y = y;
      event->button.state = state;
    }
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  void Click(int x, guint button = 1) const {
    Send(GDK_BUTTON_PRESS, x, button);
    Send(GDK_BUTTON_RELEASE, x, button, GDK_BUTTON1_MASK);
  }
  // Presses at the first point, moves through the others with the button held, releases at the last.
  void Drag(const std::vector<int>& path) const {
    Send(GDK_BUTTON_PRESS, path.front());
    for (int x : path) Send(GDK_MOTION_NOTIFY, x, 1, GDK_BUTTON1_MASK);
    Send(GDK_BUTTON_RELEASE, path.back(), 1, GDK_BUTTON1_MASK);
  }
  // The middle of the thumb along the scale, in the input window's coordinates.
  int ThumbMiddle() const {
    gint start = 0, end = 0;
    gtk_range_get_slider_range(GTK_RANGE(Scale), &start, &end);
    return (start + end) / 2;
  }
  // No press of the scale left behind: GTK holds a grab while it drags or pages.
  bool Released() const { return gtk_grab_get_current() != Scale; }
};

TEST(TrackBar, ALeftClickBesideTheThumbJumpsToThePointClickedWhenAsked) {
  ShownBar w;
  w.Bar->SetMax(100);
  w.Bar->SetJumpsOnClick(true);
  std::vector<int> seen;
  w.Bar->OnChange = [&](TObject*) { seen.push_back(w.Bar->Position()); };
  const Pointer pointer{w.Bar->Handle()};
  const int length = w.Bar->Handle()->allocation.width;
  ASSERT_EQ(length, 448);

  // The trough, where the clicks count: the scale's whole length but for a frame of a few pixels.
  GdkRectangle trough{};
  gtk_range_get_range_rect(GTK_RANGE(w.Bar->Handle()), &trough);
  const int first = trough.x + 3, last = trough.x + trough.width - 4;
  ASSERT_GT(trough.width, length - 10);
  // Right of the thumb, left of it, at the far ends: the thumb's middle comes under the pointer, and
  // the one change is the position there (a position is 3 to 4 pixels of this scale).
  for (int x : {length * 3 / 4, length / 4, last, first, length / 2}) {
    SCOPED_TRACE(x);
    seen.clear();
    pointer.Click(x);
    EXPECT_TRUE(pointer.Released());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], w.Bar->Position());
    EXPECT_EQ(w.Bar->Position(), static_cast<int>(std::lround(gtk_adjustment_get_value(w.Adjustment()))));
    const int thumb = pointer.ThumbMiddle();
    if (x > 20 && x < length - 20) {
      EXPECT_LE(std::abs(thumb - x), 2) << "the thumb's middle at " << thumb;
    }
  }
  EXPECT_EQ(w.Bar->Min(), 0);
  seen.clear();
  pointer.Click(first);
  EXPECT_EQ(w.Bar->Position(), 0);
  pointer.Click(last);
  EXPECT_EQ(w.Bar->Position(), 100);
  EXPECT_EQ(seen, (std::vector<int>{0, 100}));

  // A click on the thumb itself does not move it; the middle button keeps GTK's jump.
  seen.clear();
  w.Bar->SetPosition(50);
  pointer.Click(pointer.ThumbMiddle() + 3);
  EXPECT_EQ(w.Bar->Position(), 50);
  pointer.Click(length / 4, 2);
  EXPECT_TRUE(pointer.Released());
  EXPECT_NEAR(w.Bar->Position(), 25, 3);

  // Without it, GTK's own left click: a page (one position) towards the point clicked.
  w.Bar->SetJumpsOnClick(false);
  w.Bar->SetPosition(25);
  pointer.Click(length * 3 / 4);
  EXPECT_TRUE(pointer.Released());
  EXPECT_GT(w.Bar->Position(), 25);
  EXPECT_LT(w.Bar->Position(), 50);
}

// A drag from the thumb gives the same positions, one by one, whether clicks jump or not; a press
// beside the thumb that jumped drags on from there.
TEST(TrackBar, DraggingTheThumbIsTheSameWhetherClicksJumpOrNot) {
  std::vector<std::vector<int>> runs;
  for (bool jumps : {false, true}) {
    SCOPED_TRACE(jumps);
    ShownBar w;
    w.Bar->SetMax(100);
    w.Bar->SetPosition(20);
    w.Bar->SetJumpsOnClick(jumps);
    std::vector<int> seen;
    w.Bar->OnChange = [&](TObject*) { seen.push_back(w.Bar->Position()); };
    const Pointer pointer{w.Bar->Handle()};
    const int from = pointer.ThumbMiddle() + 4;
    std::vector<int> path;
    for (int x = from; x <= from + 200; x += 20) path.push_back(x);
    for (int x = from + 200; x >= from + 100; x -= 25) path.push_back(x);
    pointer.Drag(path);
    EXPECT_TRUE(pointer.Released());
    ASSERT_GE(seen.size(), 10u);
    EXPECT_GT(w.Bar->Position(), 20);
    runs.push_back(seen);
  }
  EXPECT_EQ(runs[0], runs[1]);

  ShownBar w;
  w.Bar->SetMax(100);
  w.Bar->SetJumpsOnClick(true);
  const Pointer pointer{w.Bar->Handle()};
  const int length = w.Bar->Handle()->allocation.width;
  pointer.Drag({length / 2, length / 2 + 40, length / 2 + 80});
  EXPECT_TRUE(pointer.Released());
  EXPECT_LE(std::abs(pointer.ThumbMiddle() - (length / 2 + 80)), 2);
  EXPECT_GT(w.Bar->Position(), 60);
}

}  // namespace
}  // namespace toolkit
