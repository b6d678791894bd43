/*
 * Gives a windowed control its native GTK widget and lays out its children. Handle makes the
 * parent's widget first, then asks the registered widget-set class to build this one, keeps a
 * reference of its own and places the widget in the parent's GtkFixed. DestroyHandle tears down
 * the children before itself, through the class that made the widget. Sizes arrive as LM_SIZE
 * messages through Dispatch, from GTK's size-allocate or from BoundsChanged, which also runs
 * AlignControls. Painting goes from expose-event through LM_PAINT to PaintWindow.
 */
#include "toolkit/win_control.h"

#include <algorithm>

#include "toolkit/shown_text.h"
#include "toolkit/signal_connect.h"

namespace toolkit {

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Children that outlive their parent lose it; their widgets go with ours.
  for (TControl* child : std::vector<TControl*>(controls_)) child->SetParent(nullptr);
  DestroyHandle();
}

GtkWidget* TWinControl::Handle() {
  if (handle_) return handle_;
  // The parent's widget must exist first, because PlaceInParent puts this one into the parent's
  // client container.
  if (Parent()) Parent()->HandleNeeded();
  TCreateParams params;
  CreateParams(params);
  TWSWinControl& ws = FindWSComponent(*this);
  GtkWidget* widget = ws.CreateHandle(*this, params);
  // The class that made the widget releases it: looked up again from a destructor, where the dynamic
  // type has already fallen back to a base class, the registry would answer with another class.
  ws_ = &ws;
  // Keep one reference of our own from creation to DestroyHandle, whatever GTK containers do.
  handle_ = GTK_WIDGET(g_object_ref_sink(widget));
  PlaceInParent();
  // A hint set before the widget existed is applied now, since HintChanged returned early then.
  if (!Hint().empty()) HintChanged();
  HandleCreated();
  // Hooks run last, so they see a widget that is already placed and past HandleCreated.
  if (OnHandleCreated) OnHandleCreated(this);
  return handle_;
}

void TWinControl::CreateHandlesRecursively() {
  HandleNeeded();
  // Parent first, so each child finds its parent's client container when it is placed.
  for (TControl* child : controls_)
    if (auto* win = dynamic_cast<TWinControl*>(child)) win->CreateHandlesRecursively();
}

void TWinControl::PlaceInParent() {
  // With no parent, or a parent without a client container, the widget stays unplaced.
  if (!Parent() || !Parent()->client_) return;
  gtk_fixed_put(GTK_FIXED(Parent()->client_), handle_, Left(), Top());
  gtk_widget_set_size_request(handle_, Width(), Height());
  // Hidden controls are placed but not shown; VisibleChanged shows them later.
  if (Visible()) gtk_widget_show(handle_);
}

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  // Children first, so each one clears its handle_ and drops its own reference before the
  // container goes.
  for (TControl* child : controls_)
    if (auto* win = dynamic_cast<TWinControl*>(child)) win->DestroyHandle();
  // The class destroys the widget, but our reference keeps the object alive until the unref below.
  ws_->DestroyHandle(*this);
  GtkWidget* widget = handle_;
  handle_ = nullptr;
  client_ = nullptr;
  ws_ = nullptr;
  g_object_unref(widget);
}

void TWinControl::Invalidate() {
  if (!handle_ || IsLoading() || IsDestroying()) return;
  gtk_widget_queue_draw(handle_);
}

void TWinControl::Repaint() {
  if (!handle_ || IsDestroying()) return;
  Invalidate();
  // Processing the pending updates delivers the expose now, so painting is done before this
  // returns.
  if (GdkWindow* window = handle_->window) gdk_window_process_updates(window, TRUE);
}

void TWinControl::EraseBackground(GdkDrawable* /*dc*/) {}

void TWinControl::Dispatch(TLMessage& message) {
  switch (message.Msg) {
    case LM_SIZE: WMSize(static_cast<TLMSize&>(message)); break;
    case LM_PAINT: WMPaint(static_cast<TLMPaint&>(message)); break;
    default: break;
  }
}

void TWinControl::WMSize(TLMSize& message) {
  // Only sizes reported by GTK's size-allocate call Resize; the LM_SIZE from BoundsChanged has no
  // interface bit.
  if (message.SizeType & Size_SourceIsInterface) Resize();
}

void TWinControl::WMPaint(TLMPaint& message) { PaintHandler(message); }

void TWinControl::PaintHandler(TLMPaint& message) { PaintWindow(message.DC); }

TRect TWinControl::AdjustedClientRect() const { return {0, 0, Width(), Height()}; }

void TWinControl::AlignControls() {
  // aligning_ stops a nested call on this control while a layout is running.
  if (aligning_) return;
  aligning_ = true;
  // Controls without alignment first: anchored ones follow this control's size.
  for (TControl* c : controls_) c->FollowParentSize(Width(), Height());
  TRect r = AdjustedClientRect();
  // Each pass takes its space off the remaining rectangle. For example, in a 200x100 area a
  // 20-high alTop child goes to 0,0 and leaves Top at 20. A 30-wide alLeft child then gets 30x80
  // at 0,20, and alClient gets the rest: 170x80 at 30,20.
  for (TAlign pass : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
    for (TControl* c : controls_) {
      if (c->Align() != pass || !c->Visible()) continue;
      switch (pass) {
        case TAlign::alTop:
          c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
          r.Top += c->Height();
          break;
        case TAlign::alBottom:
          c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
          r.Bottom -= c->Height();
          break;
        case TAlign::alLeft:
          c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
          r.Left += c->Width();
          break;
        case TAlign::alRight:
          c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
          r.Right -= c->Width();
          break;
        // Earlier passes can overrun the rectangle; the client child then gets zero rather than a
        // negative size.
        case TAlign::alClient: c->SetBounds(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height())); break;
        case TAlign::alNone: break;
      }
    }
  }
  aligning_ = false;
}

void TWinControl::BoundsChanged(bool resized) {
  // The widget follows every bounds change, moves as well as resizes.
  PushBoundsToWidget();
  if (resized) {
    // The toolkit's own notice of the new size; the size type has no interface bit.
    TLMSize message;
    message.Msg = LM_SIZE;
    message.Width = Width();
    message.Height = Height();
    Dispatch(message);
    AlignControls();
  }
  TControl::BoundsChanged(resized);
}

void TWinControl::PushBoundsToWidget() {
  // Until the widget sits in a parent container, the bounds live only in the control;
  // PlaceInParent applies them then.
  if (!handle_ || !Parent() || !Parent()->client_) return;
  gtk_fixed_move(GTK_FIXED(Parent()->client_), handle_, Left(), Top());
  gtk_widget_set_size_request(handle_, Width(), Height());
}

void TWinControl::SetVisible(bool visible) { TControl::SetVisible(visible); }

void TWinControl::VisibleChanged() {
  if (!handle_) return;
  if (Visible())
    gtk_widget_show(handle_);
  else
    gtk_widget_hide(handle_);
}

void TWinControl::HintChanged() {
  if (!handle_) return;
  // GTK's tooltip: shown after the pointer rests, hidden when it moves on; nothing runs meanwhile.
  gtk_widget_set_tooltip_text(handle_, Hint().empty() ? nullptr : ShownText(Hint()).c_str());
}

void TWinControl::CreateParams(TCreateParams& params) const {
  params.X = Left();
  params.Y = Top();
  params.Width = Width();
  params.Height = Height();
  constexpr std::uint32_t WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_CLIPCHILDREN = 0x02000000;
  params.Style = WS_CHILD | WS_CLIPCHILDREN | (Visible() ? WS_VISIBLE : 0);
  params.ExStyle = 0;
  // A captureless lambda converts to the TWndProc function pointer; it hands each message to
  // Dispatch.
  params.WindowClass.lpfnWndProc = [](TWinControl& control, TLMessage& message) { control.Dispatch(message); };
}

NativeWidget TWinControl::CreateNativeWidget(const TCreateParams& /*params*/) {
  GtkWidget* fixed = gtk_fixed_new();
  // A window of its own, so that it can be painted and hold a native child window.
  gtk_fixed_set_has_window(GTK_FIXED(fixed), TRUE);
  // The same GtkFixed serves as handle and client, so children go straight into it.
  return {fixed, fixed};
}

void TWinControl::ConnectStandardSignals(GtkWidget* top) {
  gtk_widget_add_events(top, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_EXPOSURE_MASK);
  ConnectSignal(top, "expose-event", [this](GtkWidget* widget, GdkEventExpose* event) {
    // Exposes of child windows also reach this handler; only the widget's own window is painted
    // here.
    if (event->window != widget->window) return false;
    EraseBackground(GDK_DRAWABLE(event->window));
    TLMPaint message;
    message.Msg = LM_PAINT;
    message.DC = GDK_DRAWABLE(event->window);
    Dispatch(message);
    // Returning false lets GTK's default handler draw the child widgets too.
    return false;
  });
  ConnectSignal(top, "size-allocate", [this](GtkWidget* /*widget*/, GtkAllocation* allocation) {
    TLMSize message;
    message.Msg = LM_SIZE;
    message.SizeType = Size_SourceIsInterface;
    message.Width = allocation->width;
    message.Height = allocation->height;
    Dispatch(message);
  });
  ConnectSignal(top, "button-release-event", [this](GtkWidget* /*widget*/, GdkEventButton* event) {
    // The release of the left button, not its press, raises OnClick; false leaves the event to
    // other handlers.
    if (event->button == 1 && OnClick) OnClick(this);
    return false;
  });
}

void TWinControl::InsertControl(TControl* control) { controls_.push_back(control); }

void TWinControl::RemoveControl(TControl* control) {
  // Removes every occurrence; a control that is absent leaves the list unchanged.
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

}  // namespace toolkit
