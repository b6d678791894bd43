// What the widgets send the X server when code sets what they show: nothing when the value is the one
// already shown, and for a label's new text no new layout of the window, only the label drawn again.
// Each test runs on an X display of its own (tests/toolkit/widgets.cmake): another test's window
// moving over this one would make it draw again.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/support/gtk_test_support.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "toolkit/scale.h"
#include "toolkit/track_bar.h"

namespace toolkit {
namespace {

using testsupport::WaitUntil;

template <class T>
T* Put(TForm& form, TWinControl* parent, int l, int t, int w, int h) {
  T* c = form.Make<T>();
  c->SetBounds(l, t, w, h);
  c->SetParent(parent);
  return c;
}

// A bar like the player's: a bevelled panel holding a time label with a window of its own, a track bar,
// a button and a volume scale.
struct Bar {
  Owned<TForm> Form = MakeComponent<TForm>();
  TPanel* Panel = Put<TPanel>(*Form, Form.get(), 0, 0, 600, 50);
  TLabel* Time = MakeTime();
  TTrackBar* Track = Put<TTrackBar>(*Form, Panel, 76, 8, 300, 40);
  TButton* Button = Put<TButton>(*Form, Panel, 400, 12, 75, 25);
  TScale* Volume = Put<TScale>(*Form, Panel, 480, 8, 100, 40);

  Bar() {
    Form->SetBounds(200, 200, 600, 50);
    Form->SetCaption("Bar");
    Time->SetCaption("00:00:01,000");
    Track->SetMax(100);
    Track->SetPosition(10);
    Button->SetCaption("Ouvrir");
    Volume->SetMax(100);
    Volume->SetPosition(50);
  }
  TLabel* MakeTime() {
    auto* label = Form->Make<TLabel>();
    label->ParentColor = false;
    label->SetBounds(1, 1, 37, 48);
    label->SetParent(Panel);
    return label;
  }
  void ShowAndWait() {
    Form->Show();
    ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(Volume->Handle()) && Time->Handle()->window; }));
  }
};

TEST(Redraw, SettingWhatIsAlreadyShownCostsNoXRequest) {
  Bar bar;
  ASSERT_NO_FATAL_FAILURE(bar.ShowAndWait());
  struct TCase {
    const char* name;
    std::function<void()> set;
  };
  const TCase unchanged[] = {
      {"label caption", [&] { bar.Time->SetCaption("00:00:01,000"); }},
      {"track bar position", [&] { bar.Track->SetPosition(10); }},
      {"track bar range", [&] { bar.Track->SetMax(100); }},
      {"button caption", [&] { bar.Button->SetCaption("Ouvrir"); }},
      {"window title", [&] { bar.Form->SetCaption("Bar"); }},
      {"scale position", [&] { bar.Volume->SetPosition(50); }},
      {"panel bevel", [&] { bar.Panel->SetBevel(true); }},
  };
  for (const TCase& c : unchanged) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testsupport::XRequestsFor(c.set), 0u);
  }
  // The count does see a change.
  EXPECT_GT(testsupport::XRequestsFor([&] { bar.Time->SetCaption("00:00:02,000"); }), 0u);
  EXPECT_GT(testsupport::XRequestsFor([&] { bar.Track->SetPosition(11); }), 0u);
}

// A playing position changes several times a second: only the label's own window is drawn again, and
// the window is not laid out again while the text keeps its width.
TEST(Redraw, ANewTimeRedrawsOnlyItsLabel) {
  Bar bar;
  ASSERT_NO_FATAL_FAILURE(bar.ShowAndWait());
  int allocations = 0, panelPaints = 0, labelPaints = 0;
  auto count = +[](GtkWidget*, gpointer, gpointer counter) -> gboolean {
    ++*static_cast<int*>(counter);
    return FALSE;
  };
  g_signal_connect(bar.Form->Handle(), "size-allocate", G_CALLBACK(count), &allocations);
  g_signal_connect(bar.Panel->Handle(), "expose-event", G_CALLBACK(count), &panelPaints);
  g_signal_connect(bar.Time->Handle(), "expose-event", G_CALLBACK(count), &labelPaints);
  const int width = bar.Time->Width();
  testsupport::SettleXRequests();
  allocations = panelPaints = labelPaints = 0;

  for (const char* time : {"00:00:02,000", "00:00:02,500", "00:00:03,000"}) {
    bar.Time->SetCaption(time);
    ASSERT_TRUE(WaitUntil([&] {
      gdk_window_process_all_updates();
      return labelPaints > 0;
    }));
    testsupport::SettleXRequests();
  }
  EXPECT_EQ(bar.Time->Width(), width);
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(panelPaints, 0);
}

// A panel drawn again in part, as when a child inside it changes or another window uncovers a piece of
// its edge: the edges stay drawn and the inside stays the background.
TEST(Redraw, APanelDrawnAgainInPartKeepsItsEdges) {
  Bar bar;
  GtkWidget* panel = bar.Panel->Handle();
  int paints = 0;
  g_signal_connect_after(panel, "expose-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEventExpose*, gpointer counter) -> gboolean {
                           ++*static_cast<int*>(counter);
                           return FALSE;
                         }),
                         &paints);
  ASSERT_NO_FATAL_FAILURE(bar.ShowAndWait());
  ASSERT_TRUE(WaitUntil([&] { return paints > 0; }));
  testsupport::SettleXRequests();
  const std::uint32_t light = testsupport::ColorRgb(panel->style->light[GTK_STATE_NORMAL]);
  const std::uint32_t dark = testsupport::ColorRgb(panel->style->dark[GTK_STATE_NORMAL]);
  const std::uint32_t background = testsupport::ColorRgb(panel->style->bg[GTK_STATE_NORMAL]);

  // Inside, between the track bar and the button (where only a child changed), across the top left
  // corner, across the right edge.
  for (GdkRectangle part : {GdkRectangle{380, 5, 15, 10}, GdkRectangle{0, 0, 40, 20}, GdkRectangle{560, 30, 40, 20}}) {
    SCOPED_TRACE(part.x);
    const int before = paints;
    gdk_window_invalidate_rect(panel->window, &part, TRUE);
    ASSERT_TRUE(WaitUntil([&] { return paints > before; }));
    testsupport::SettleXRequests();
    const testsupport::Pixels p = testsupport::GrabDrawable(GDK_DRAWABLE(panel->window));
    EXPECT_EQ(p.At(0, 10), light);
    EXPECT_EQ(p.At(20, 0), light);
    EXPECT_EQ(p.At(599, 40), dark);
    EXPECT_EQ(p.At(580, 49), dark);
    EXPECT_EQ(p.At(385, 8), background);
  }
}

}  // namespace
}  // namespace toolkit
