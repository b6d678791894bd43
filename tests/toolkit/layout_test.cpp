// Layout of a form shaped like the player's main window: aligned panels, labels sized to their text at
// both edges of a panel with a one-pixel bevel, and a view filling the middle panel. What alignment
// promises is checked as the toolkit computes the bounds and as GTK finally allocates the real widgets,
// before and after the real window is resized, larger and smaller than it started: edges that touch,
// the middle taking what the bars leave, nothing overlapping, sizes following the window.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/gtk_test_support.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "toolkit/track_bar.h"

namespace toolkit {
namespace {

using testsupport::WaitUntil;

std::string Text(int l, int t, int w, int h) {
  return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(w) + "," + std::to_string(h);
}
std::string Bounds(const TControl& c) { return Text(c.Left(), c.Top(), c.Width(), c.Height()); }
// Where GTK put the widget, relative to its parent's window (each container has a window of its own).
std::string Allocation(TWinControl& c) {
  const GtkAllocation& a = c.Handle()->allocation;
  return Text(a.x, a.y, a.width, a.height);
}

// A control's edges in its parent's client coordinates (right and bottom just outside it).
struct Edges {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const Edges&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Edges& e) {
  return out << "[" << e.Left << "," << e.Top << " - " << e.Right << "," << e.Bottom << "]";
}
Edges EdgesOf(const TControl& c) { return {c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()}; }

struct MainWindowShape {
  static constexpr int kWidth = 600, kHeight = 300;
  Owned<TForm> Form = MakeComponent<TForm>();
  TPanel* Top = nullptr;
  TPanel* Bottom = nullptr;
  TPanel* Middle = nullptr;
  TButton* Button = nullptr;
  TLabel* Left = nullptr;
  TLabel* Right = nullptr;
  TTrackBar* Bar = nullptr;
  TWinControl* View = nullptr;
  int ResizeCount = 0;
  // The bounds each control was given, before alignment moved it.
  std::map<const TControl*, Edges> Given;

  // Where the main window stands.
  MainWindowShape() {
    TForm& f = *Form;
    f.SetBounds(360, 119, kWidth, kHeight);
    f.OnResize = [this](TObject*) { ++ResizeCount; };
    Top = Place<TPanel>(&f, 0, 0, 600, 50, TAlign::alTop);
    Button = Place<TButton>(Top, 4, 12, 75, 25, TAlign::alNone);
    Button->SetCaption("Ouvrir");
    Bottom = Place<TPanel>(&f, 0, 250, 600, 50, TAlign::alBottom);
    Left = Place<TLabel>(Bottom, 1, 1, 37, 48, TAlign::alLeft);
    Left->SetCaption("LbPos");
    Left->ParentColor = false;
    Right = Place<TLabel>(Bottom, 548, 1, 51, 48, TAlign::alRight);
    Right->SetCaption("LbDuree");
    Right->ParentColor = false;
    Bar = Place<TTrackBar>(Bottom, 76, 8, 448, 40, TAlign::alNone);
    Middle = Place<TPanel>(&f, 0, 50, 600, 200, TAlign::alClient);
    View = Place<TWinControl>(Middle, 1, 1, 598, 198, TAlign::alClient);
  }

  // As a stored form assigns them: bounds, alignment, then the parent.
  template <class T>
  T* Place(TWinControl* parent, int l, int t, int w, int h, TAlign align) {
    T* c = Form->Make<T>();
    c->SetBounds(l, t, w, h);
    Given[c] = EdgesOf(*c);
    c->SetAlign(align);
    c->SetParent(parent);
    return c;
  }

  std::vector<TWinControl*> Widgets() const { return {Top, Button, Bottom, Left, Right, Bar, Middle, View}; }
  bool AllocationsMatchBounds() const {
    for (TWinControl* c : Widgets())
      if (Allocation(*c) != Bounds(*c)) return false;
    return true;
  }
  std::string Mismatches() const {
    std::string text;
    for (TWinControl* c : Widgets())
      if (Allocation(*c) != Bounds(*c)) text += "[" + Bounds(*c) + " allocated " + Allocation(*c) + "] ";
    return text;
  }
  void ShowAndWait() {
    Form->Show();
    ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(View->Handle()) && AllocationsMatchBounds(); }))
        << Mismatches();
  }
  // Resizes the real window, as the user would, and waits until GTK has laid it out.
  void ResizeWindowAndWait(int width, int height) {
    gtk_window_resize(GTK_WINDOW(Form->Handle()), width, height);
    ASSERT_TRUE(WaitUntil([&] {
      const GtkAllocation& a = Form->ClientWidget()->allocation;
      return a.width == width && a.height == height && AllocationsMatchBounds();
    })) << Mismatches();
  }
};

// The width GTK needs for the label's text in the font the label's widget has, measured apart.
int ShownTextWidth(TLabel& label) {
  PangoLayout* layout = gtk_widget_create_pango_layout(label.Handle(), label.Caption().c_str());
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  return width;
}

// Counts the paints of a widget's window; connected after the widget's own handlers, so they have
// drawn when the count goes up.
struct ExposeCounter {
  GtkWidget* Widget;
  int Count = 0;
  gulong Id;
  explicit ExposeCounter(GtkWidget* widget)
      : Widget(widget),
        Id(g_signal_connect_after(widget, "expose-event",
                                  G_CALLBACK(+[](GtkWidget*, GdkEventExpose*, gpointer self) -> gboolean {
                                    ++static_cast<ExposeCounter*>(self)->Count;
                                    return FALSE;
                                  }),
                                  this)) {}
  ~ExposeCounter() { g_signal_handler_disconnect(Widget, Id); }
  ExposeCounter(const ExposeCounter&) = delete;
  ExposeCounter& operator=(const ExposeCounter&) = delete;
};

// What alignment promises at any size of the window, checked against the window's size rather than
// the layout's numbers: the bars lie along the window's top and bottom edges across its whole width
// with the height they were given; the middle panel takes exactly the height between them, so nothing
// overlaps and nothing is left uncovered; the view fills the middle panel inside its bevel; the labels
// stand on the inner edges of the bottom bar's bevel over its inner height, keep their text's width and
// stay apart; controls placed by hand keep the bounds they were given.
void ExpectAligned(const MainWindowShape& w) {
  const int width = w.Form->Width(), height = w.Form->Height(), bevel = TPanel::kBevelWidth;
  const Edges top = EdgesOf(*w.Top), bottom = EdgesOf(*w.Bottom), middle = EdgesOf(*w.Middle);
  EXPECT_EQ(top, (Edges{0, 0, width, w.Given.at(w.Top).Bottom - w.Given.at(w.Top).Top}));
  EXPECT_EQ(bottom, (Edges{0, height - (w.Given.at(w.Bottom).Bottom - w.Given.at(w.Bottom).Top), width, height}));
  EXPECT_EQ(middle, (Edges{0, top.Bottom, width, bottom.Top})) << "the middle does not take what the bars leave";
  EXPECT_EQ(EdgesOf(*w.View), (Edges{bevel, bevel, w.Middle->Width() - bevel, w.Middle->Height() - bevel}));

  const Edges left = EdgesOf(*w.Left), right = EdgesOf(*w.Right);
  EXPECT_EQ(left, (Edges{bevel, bevel, bevel + w.Left->TextWidth(), w.Bottom->Height() - bevel}));
  EXPECT_EQ(right, (Edges{w.Bottom->Width() - bevel - w.Right->TextWidth(), bevel, w.Bottom->Width() - bevel,
                          w.Bottom->Height() - bevel}));
  EXPECT_LE(left.Right, right.Left) << "the labels overlap";

  for (const TControl* placed : {static_cast<TControl*>(w.Button), static_cast<TControl*>(w.Bar)})
    EXPECT_EQ(EdgesOf(*placed), w.Given.at(placed)) << "a control placed by hand moved";
}

TEST(Layout, MainWindowShapeGetsItsBoundsBeforeAnyWidgetExists) {
  MainWindowShape w;
  EXPECT_FALSE(w.Form->HandleAllocated());
  EXPECT_EQ(w.Form->Width(), MainWindowShape::kWidth);
  EXPECT_EQ(w.Form->Height(), MainWindowShape::kHeight);
  EXPECT_GT(w.Left->TextWidth(), 0);
  EXPECT_GT(w.Right->TextWidth(), 0);
  ExpectAligned(w);
}

TEST(Layout, ShownWindowAllocatesTheBoundsAndLabelsFitTheirShownText) {
  MainWindowShape w;
  // Every widget is allocated the bounds the toolkit computed.
  ASSERT_NO_FATAL_FAILURE(w.ShowAndWait());
  EXPECT_EQ(w.Form->ClientWidget()->allocation.width, MainWindowShape::kWidth);
  EXPECT_EQ(w.Form->ClientWidget()->allocation.height, MainWindowShape::kHeight);
  ExpectAligned(w);
  EXPECT_EQ(w.Left->Width(), ShownTextWidth(*w.Left));
  EXPECT_EQ(w.Right->Width(), ShownTextWidth(*w.Right));
  // ParentColor false: each label has a window, and so a background, of its own.
  EXPECT_TRUE(gtk_event_box_get_visible_window(GTK_EVENT_BOX(w.Left->Handle())));
  EXPECT_TRUE(gtk_event_box_get_visible_window(GTK_EVENT_BOX(w.Right->Handle())));

  // A longer text widens the right label leftwards: its right edge stays on the bevel.
  const int narrower = w.Right->Width();
  w.Right->SetCaption("00:00:12,300");
  EXPECT_GT(w.Right->Width(), narrower);
  EXPECT_EQ(w.Right->Width(), ShownTextWidth(*w.Right));
  ExpectAligned(w);
  ASSERT_TRUE(WaitUntil([&] { return w.AllocationsMatchBounds(); })) << w.Mismatches();
}

TEST(Layout, ResizingTheWindowChangesOnlyTheMiddleAndTheRightLabelFollowsTheEdge) {
  MainWindowShape w;
  ASSERT_NO_FATAL_FAILURE(w.ShowAndWait());
  const int left_width = w.Left->Width(), right_width = w.Right->Width();
  const struct { int width, height; } sizes[] = {{800, 420}, {400, 200}, {200, 110}, {600, 300}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(Text(0, 0, s.width, s.height));
    const int resizes_before = w.ResizeCount;
    // Waits until GTK allocated every widget the bounds the toolkit computed.
    ASSERT_NO_FATAL_FAILURE(w.ResizeWindowAndWait(s.width, s.height));
    EXPECT_EQ(w.Form->Width(), s.width);
    EXPECT_EQ(w.Form->Height(), s.height);
    EXPECT_GT(w.ResizeCount, resizes_before);
    ExpectAligned(w);
    EXPECT_EQ(w.Left->Width(), left_width);
    EXPECT_EQ(w.Right->Width(), right_width);
  }
}

// Controls without alignment keep the distances of their anchored sides to the parent's sides: the
// left and right anchors stretch a control, the right one alone moves it, and the default keeps it
// where it is. The distances are those of the bounds last set by code, so a parent made too small
// for a control and then larger again gives it back its own size.
TEST(Layout, AnchoredControlsKeepTheDistancesOfTheirAnchoredSidesToTheParentsSides) {
  using K = TAnchorKind;
  struct Case {
    const char* what;
    TAnchors anchors;
    // Bounds for the window at 800 x 420, 120 x 110 and back at 600 x 300.
    std::string wide, narrow, back;
  };
  const std::vector<Case> cases = {
      {"left and top (the default)",
       {K::akLeft, K::akTop},
       Text(76, 8, 448, 40),
       Text(76, 8, 448, 40),
       Text(76, 8, 448, 40)},
      {"left, top and right",
       {K::akLeft, K::akTop, K::akRight},
       Text(76, 8, 648, 40),
       Text(76, 8, 0, 40),
       Text(76, 8, 448, 40)},
      {"top and right", {K::akTop, K::akRight}, Text(276, 8, 448, 40), Text(-404, 8, 448, 40), Text(76, 8, 448, 40)},
      {"all four",
       {K::akLeft, K::akTop, K::akRight, K::akBottom},
       Text(76, 8, 648, 160),
       Text(76, 8, 0, 0),
       Text(76, 8, 448, 40)},
      {"left and bottom",
       {K::akLeft, K::akBottom},
       Text(76, 128, 448, 40),
       Text(76, -182, 448, 40),
       Text(76, 8, 448, 40)},
  };
  Owned<TForm> form = MakeComponent<TForm>();
  form->SetBounds(360, 119, 600, 300);
  std::vector<TWinControl*> controls;
  for (const Case& c : cases) {
    TWinControl* control = form->Make<TWinControl>();
    control->SetParent(form.get());
    control->SetBounds(76, 8, 448, 40);
    control->SetAnchors(c.anchors);
    controls.push_back(control);
  }
  auto expect = [&](std::string Case::*bounds) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].what);
      EXPECT_EQ(Bounds(*controls[i]), cases[i].*bounds);
    }
  };
  auto allocated = [&] {
    for (TWinControl* c : controls)
      if (c->Width() > 0 && c->Height() > 0 && Allocation(*c) != Bounds(*c)) return false;
    return true;
  };

  // The toolkit's own resizes, before any widget exists.
  form->SetBounds(360, 119, 800, 420);
  expect(&Case::wide);
  form->SetBounds(360, 119, 120, 110);
  expect(&Case::narrow);
  form->SetBounds(360, 119, 600, 300);
  expect(&Case::back);

  // The real window resized as the user does; the widgets are where the controls say.
  form->Show();
  const struct {
    int width, height;
    std::string Case::*bounds;
  } sizes[] = {{800, 420, &Case::wide}, {120, 110, &Case::narrow}, {600, 300, &Case::back}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(Text(0, 0, size.width, size.height));
    gtk_window_resize(GTK_WINDOW(form->Handle()), size.width, size.height);
    ASSERT_TRUE(WaitUntil([&] {
      const GtkAllocation& a = form->ClientWidget()->allocation;
      return a.width == size.width && a.height == size.height && allocated();
    }));
    expect(size.bounds);
  }

  // Bounds set by code while the window is wide are the new starting point.
  TWinControl* stretched = controls[1];
  gtk_window_resize(GTK_WINDOW(form->Handle()), 800, 420);
  ASSERT_TRUE(WaitUntil([&] { return form->Width() == 800; }));
  stretched->SetBounds(10, 8, 300, 40);
  gtk_window_resize(GTK_WINDOW(form->Handle()), 600, 300);
  ASSERT_TRUE(WaitUntil([&] { return form->Width() == 600 && allocated(); }));
  EXPECT_EQ(Bounds(*stretched), Text(10, 8, 100, 40));
}

// Raised: light on the top and left edges, dark on the bottom and right ones; the inside is the
// panel's background. Read back on a display of its own (widgets.cmake), where no other window covers
// the panel.
TEST(Layout, PanelDrawsARaisedOnePixelBevel) {
  MainWindowShape w;
  // Made before the window is shown, so that its first paint is seen. Reading a window back before
  // that paint keeps GDK from ever painting it, so no pixel is read until then.
  GtkWidget* panel = w.Top->Handle();
  ExposeCounter exposes(panel);
  ASSERT_NO_FATAL_FAILURE(w.ShowAndWait());
  ASSERT_TRUE(WaitUntil([&] { return exposes.Count > 0; }));
  testsupport::PumpEvents();  // the double-buffered paint reaches the window when the expose ends
  GtkStyle* style = panel->style;
  const std::uint32_t light = testsupport::ColorRgb(style->light[GTK_STATE_NORMAL]);
  const std::uint32_t dark = testsupport::ColorRgb(style->dark[GTK_STATE_NORMAL]);
  const std::uint32_t background = testsupport::ColorRgb(style->bg[GTK_STATE_NORMAL]);
  ASSERT_NE(light, dark);
  ASSERT_NE(light, background);
  testsupport::Pixels p;
  const bool drawn = WaitUntil([&] {
    p = testsupport::GrabDrawable(GDK_DRAWABLE(panel->window));
    return p.Width == 600 && p.Height == 50 && p.At(300, 0) == light && p.At(300, 49) == dark;
  });
  ASSERT_TRUE(drawn);
  EXPECT_EQ(p.At(0, 0), light);
  EXPECT_EQ(p.At(0, 25), light);
  EXPECT_EQ(p.At(599, 0), dark);
  EXPECT_EQ(p.At(599, 25), dark);
  EXPECT_EQ(p.At(0, 49), dark);
  EXPECT_EQ(p.At(1, 1), background);
  EXPECT_EQ(p.At(300, 1), background);
  EXPECT_EQ(p.At(598, 48), background);
}

}  // namespace
}  // namespace toolkit
