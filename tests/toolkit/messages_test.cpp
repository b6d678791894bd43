// Windowed controls and their messages: size messages from the toolkit and from the native widget,
// paint messages from real expose events, Invalidate, and the native handle made lazily through the
// widget-set registry, with the record that ties a widget back to its control.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/gtk_test_support.h"
#include "toolkit/form.h"
#include "toolkit/panel.h"
#include "toolkit/win_control.h"

namespace toolkit {
namespace {

using testsupport::PumpEvents;
using testsupport::WaitUntil;

constexpr std::uint32_t WS_VISIBLE = 0x10000000;

// A control subclass that overrides the message handlers, as the player control does.
class TMessageProbe : public TWinControl {
 public:
  using TWinControl::TWinControl;
  struct Size {
    unsigned SizeType;
    int Width, Height;
  };
  std::vector<Size> Sizes;
  std::vector<GdkDrawable*> PaintDCs;
  std::vector<GdkDrawable*> EraseDCs;

  void EraseBackground(GdkDrawable* dc) override { EraseDCs.push_back(dc); }

 protected:
  void WMSize(TLMSize& message) override {
    Sizes.push_back({message.SizeType, message.Width, message.Height});
    TWinControl::WMSize(message);
  }
  void WMPaint(TLMPaint& message) override {
    PaintDCs.push_back(message.DC);
    TWinControl::WMPaint(message);
  }
};

struct ShownForm {
  Owned<TForm> Form = MakeComponent<TForm>();
  TPanel* Panel = nullptr;
  TMessageProbe* Probe = nullptr;
  ShownForm() {
    Form->SetBounds(0, 0, 320, 200);
    Panel = Form->Make<TPanel>();
    Panel->SetAlign(TAlign::alClient);
    Panel->SetParent(Form.get());
    Probe = Form->Make<TMessageProbe>();
    Probe->SetBounds(10, 20, 160, 90);
    Probe->SetParent(Panel);
  }
  void ShowAndWait() {
    Form->Show();
    ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(Probe->Handle()) && !Probe->PaintDCs.empty(); }));
  }
};

TEST(Messages, SizeMessagesFromTheToolkitLackTheInterfaceBitAndRaiseNoResize) {
  Owned<TMessageProbe> probe = MakeComponent<TMessageProbe>();
  int resizes = 0;
  probe->OnResize = [&](TObject* sender) {
    EXPECT_EQ(sender, probe.get());
    ++resizes;
  };
  probe->SetBounds(0, 0, 160, 90);
  ASSERT_EQ(probe->Sizes.size(), 1u);
  EXPECT_EQ(probe->Sizes[0].SizeType & Size_SourceIsInterface, 0u);
  EXPECT_EQ(probe->Sizes[0].Width, 160);
  EXPECT_EQ(probe->Sizes[0].Height, 90);
  // A move alone is no size change.
  probe->SetBounds(5, 5, 160, 90);
  EXPECT_EQ(probe->Sizes.size(), 1u);
  EXPECT_EQ(resizes, 0);

  // Dispatched by hand, with and without the bit.
  TLMSize message;
  message.Msg = LM_SIZE;
  message.Width = 7;
  message.Height = 8;
  probe->Dispatch(message);
  EXPECT_EQ(resizes, 0);
  message.SizeType = Size_SourceIsInterface;
  probe->Dispatch(message);
  EXPECT_EQ(resizes, 1);
  ASSERT_EQ(probe->Sizes.size(), 3u);
  EXPECT_EQ(probe->Sizes[2].SizeType, Size_SourceIsInterface);
  // A message the control does not handle reaches neither handler.
  TLMessage other;
  other.Msg = 0x0400;
  probe->Dispatch(other);
  EXPECT_EQ(probe->Sizes.size(), 3u);
  EXPECT_TRUE(probe->PaintDCs.empty());
}

TEST(Messages, NativeAllocationSendsSizeWithTheInterfaceBitAndRaisesResize) {
  ShownForm w;
  int resizes = 0;
  w.Probe->OnResize = [&](TObject*) { ++resizes; };
  ASSERT_NO_FATAL_FAILURE(w.ShowAndWait());
  auto from_widget = [&](int width, int height) {
    for (const auto& s : w.Probe->Sizes)
      if ((s.SizeType & Size_SourceIsInterface) && s.Width == width && s.Height == height) return true;
    return false;
  };
  ASSERT_TRUE(WaitUntil([&] { return from_widget(160, 90); }));
  EXPECT_GE(resizes, 1);
  const int before = resizes;
  w.Probe->SetBounds(10, 20, 200, 100);
  ASSERT_TRUE(WaitUntil([&] { return from_widget(200, 100); }));
  EXPECT_GT(resizes, before);
}

TEST(Messages, ExposeOfADefaultWidgetErasesThenPaintsWithItsWindowAsDC) {
  ShownForm w;
  ASSERT_NO_FATAL_FAILURE(w.ShowAndWait());
  GdkDrawable* window = GDK_DRAWABLE(w.Probe->Handle()->window);
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(w.Probe->PaintDCs.empty());
  EXPECT_EQ(w.Probe->PaintDCs.front(), window);
  ASSERT_FALSE(w.Probe->EraseDCs.empty());
  EXPECT_EQ(w.Probe->EraseDCs.front(), window);

  // Invalidate asks for another paint of the same window.
  const std::size_t paints = w.Probe->PaintDCs.size();
  w.Probe->Invalidate();
  ASSERT_TRUE(WaitUntil([&] { return w.Probe->PaintDCs.size() > paints; }));
  EXPECT_EQ(w.Probe->PaintDCs.back(), window);
}

// Whether the control's window has a redraw pending; takes the pending area away.
bool TakeRedrawPending(TWinControl& c) {
  GdkRegion* area = gdk_window_get_update_area(c.Handle()->window);
  if (!area) return false;
  gdk_region_destroy(area);
  return true;
}

TEST(Messages, InvalidateMarksTheWindowOnlyWhenItExistsAndTheControlIsNotLoadingOrDestroying) {
  // No handle: nothing is made and nothing happens.
  Owned<TMessageProbe> alone = MakeComponent<TMessageProbe>();
  alone->Invalidate();
  alone->Repaint();
  EXPECT_FALSE(alone->HandleAllocated());

  ShownForm w;
  ASSERT_NO_FATAL_FAILURE(w.ShowAndWait());
  ASSERT_TRUE(WaitUntil([&] {
    PumpEvents();
    return !TakeRedrawPending(*w.Probe);
  }));
  w.Probe->Invalidate();
  EXPECT_TRUE(TakeRedrawPending(*w.Probe));

  w.Probe->BeginLoading();
  w.Probe->Invalidate();
  EXPECT_FALSE(TakeRedrawPending(*w.Probe));
  w.Probe->Loaded();
  w.Probe->Invalidate();
  EXPECT_TRUE(TakeRedrawPending(*w.Probe));
}

// A widget-set class of the tests: the default widget, with a note of what it was asked.
class TRecordingWS : public TGtk2WSWinControl {
 public:
  GtkWidget* CreateHandle(TWinControl& control, const TCreateParams& params) override {
    ++Created;
    Params = params;
    ParentHadHandle = control.Parent() && control.Parent()->HandleAllocated();
    return TGtk2WSWinControl::CreateHandle(control, params);
  }
  void DestroyHandle(TWinControl& control) override {
    ++Destroyed;
    TGtk2WSWinControl::DestroyHandle(control);
  }
  int Created = 0;
  int Destroyed = 0;
  TCreateParams Params;
  bool ParentHadHandle = false;
};

class TRegisteredView : public TMessageProbe {
 public:
  using TMessageProbe::TMessageProbe;
};
class TDerivedView : public TRegisteredView {
 public:
  using TRegisteredView::TRegisteredView;
};

// Registered once per process; each test starts from zero counts.
TRecordingWS& RegisteredWS() {
  static TRecordingWS* ws = [] {
    static TRecordingWS instance;
    RegisterWSComponent<TRegisteredView>(instance);
    return &instance;
  }();
  ws->Created = ws->Destroyed = 0;
  return *ws;
}

Owned<TForm> MakeForm() {
  Owned<TForm> form = MakeComponent<TForm>();
  form->SetBounds(0, 0, 300, 200);
  return form;
}

TEST(WidgetSet, RegisteredClassAndItsDescendantsGetTheirWidgetSetClassOthersTheDefault) {
  TRecordingWS& ws = RegisteredWS();
  Owned<TComponent> owner = MakeComponent<TComponent>();
  EXPECT_EQ(&FindWSComponent(*owner->Make<TRegisteredView>()), &ws);
  EXPECT_EQ(&FindWSComponent(*owner->Make<TDerivedView>()), &ws);
  EXPECT_EQ(&FindWSComponent(*owner->Make<TMessageProbe>()), &TGtk2WSWinControl::Instance());
  EXPECT_EQ(&FindWSComponent(*owner->Make<TPanel>()), &TGtk2WSWinControl::Instance());
}

TEST(WidgetSet, HandleIsMadeLazilyParentFirstWithARecordThatLeadsBackToTheControl) {
  TRecordingWS& ws = RegisteredWS();
  Owned<TForm> form = MakeForm();
  auto* view = form->Make<TDerivedView>();
  view->SetBounds(3, 4, 160, 90);
  view->SetParent(form.get());
  EXPECT_FALSE(view->HandleAllocated());
  EXPECT_FALSE(form->HandleAllocated());
  EXPECT_EQ(ws.Created, 0);

  GtkWidget* widget = view->Handle();
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_EQ(ws.Created, 1);
  EXPECT_TRUE(ws.ParentHadHandle);
  EXPECT_EQ(view->Handle(), widget);  // made once
  EXPECT_EQ(ws.Created, 1);
  EXPECT_EQ(ws.Params.X, 3);
  EXPECT_EQ(ws.Params.Y, 4);
  EXPECT_EQ(ws.Params.Width, 160);
  EXPECT_EQ(ws.Params.Height, 90);
  EXPECT_NE(ws.Params.Style & WS_VISIBLE, 0u);
  EXPECT_EQ(gtk_widget_get_parent(widget), form->ClientWidget());

  TWidgetInfo* info = GetWidgetInfo(widget);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->LCLObject, view);
  EXPECT_EQ(info->Style, ws.Params.Style);
  ASSERT_NE(info->WndProc, nullptr);
  // The window procedure of the record delivers messages to the control's handlers.
  TLMSize message;
  message.Msg = LM_SIZE;
  message.SizeType = Size_SourceIsInterface;
  message.Width = 11;
  message.Height = 12;
  const std::size_t sizes = view->Sizes.size();
  info->WndProc(*info->LCLObject, message);
  ASSERT_EQ(view->Sizes.size(), sizes + 1);
  EXPECT_EQ(view->Sizes.back().Width, 11);

  // An invisible control asks for a window without the visible style.
  auto* hidden = form->Make<TDerivedView>();
  hidden->SetVisible(false);
  hidden->SetParent(form.get());
  hidden->HandleNeeded();
  EXPECT_EQ(ws.Params.Style & WS_VISIBLE, 0u);
  EXPECT_FALSE(GTK_WIDGET_VISIBLE(hidden->Handle()));
}

// The class that made a widget is the one that releases it, however the control goes: taken out of
// its parent, destroyed by its owner, or destroyed with the whole form.
TEST(WidgetSet, WidgetIsReleasedByTheClassThatMadeIt) {
  TRecordingWS& ws = RegisteredWS();
  Owned<TForm> form = MakeForm();
  auto* unparented = form->Make<TDerivedView>();
  auto* freed = form->Make<TDerivedView>();
  auto* with_form = form->Make<TDerivedView>();
  for (TDerivedView* c : {unparented, freed, with_form}) c->SetParent(form.get());
  form->Show();
  ASSERT_EQ(ws.Created, 3);

  unparented->SetParent(nullptr);
  EXPECT_FALSE(unparented->HandleAllocated());
  EXPECT_EQ(ws.Destroyed, 1);
  form->FreeAndNil(freed);
  EXPECT_EQ(ws.Destroyed, 2);
  form.reset();
  EXPECT_EQ(ws.Destroyed, 3);
}

}  // namespace
}  // namespace toolkit
