// The track bar: Position kept within Min..Max, OnChange for every change of Position (by code or by
// the user through the scale's adjustment) and for nothing else, and a Max below Min lowering Min.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace toolkit
