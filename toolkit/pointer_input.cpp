/*
 * Turns GTK pointer events on a control's widget into the control's callbacks, with control_ as
 * sender. Once a widget is attached it receives button, scroll and motion events, and three
 * handlers are connected with this object as their data. Wheel steps go to OnWheel, a left double
 * click to OnDoubleClick, a right press to OnMenuButton and motion to OnMotion. SetPointerHidden
 * swaps in a blank cursor made at the first hide, and Detaching disconnects the handlers and
 * restores the cursor.
 */
#include "toolkit/pointer_input.h"

#include <gtk/gtk.h>

#include "toolkit/signal_connect.h"
#include "toolkit/win_control.h"

namespace toolkit {

bool TPointerInput::Scrolled(GtkWidget* /*widget*/, GdkEventScroll* event) {
  if (!OnWheel) return false;
  // Up gives +1 and down gives -1; other directions are ignored. Returning false lets the scroll
  // go on to other handlers.
  if (event->direction == GDK_SCROLL_UP) OnWheel(&control_, 1);
  if (event->direction == GDK_SCROLL_DOWN) OnWheel(&control_, -1);
  return false;
}

bool TPointerInput::ButtonPressed(GtkWidget* /*widget*/, GdkEventButton* event) {
  // The double click is reported without consuming the event; GDK has already sent the two single
  // presses before it.
  if (event->type == GDK_2BUTTON_PRESS && event->button == 1 && OnDoubleClick) OnDoubleClick(&control_);
  // A right press is consumed only when OnMenuButton is set; the button and time are passed on for
  // the menu.
  if (event->type == GDK_BUTTON_PRESS && event->button == 3 && OnMenuButton) {
    OnMenuButton(&control_, event->button, event->time);
    return true;
  }
  return false;
}

bool TPointerInput::Moved(GtkWidget* /*widget*/, GdkEventMotion* /*event*/) {
  if (OnMotion) OnMotion(&control_);
  return false;
}

// The cursor holder starts empty, with gdk_cursor_unref as its deleter.
TPointerInput::TPointerInput(TWinControl& control) : TWidgetHook(control), blank_cursor_(nullptr, gdk_cursor_unref) {
  AttachWhenReady();
}

TPointerInput::~TPointerInput() { Detach(); }

void TPointerInput::Attached(GtkWidget* widget) {
  gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_SCROLL_MASK | GDK_POINTER_MOTION_MASK);
  ConnectSignal<&TPointerInput::Scrolled>(widget, "scroll-event", this);
  ConnectSignal<&TPointerInput::ButtonPressed>(widget, "button-press-event", this);
  ConnectSignal<&TPointerInput::Moved>(widget, "motion-notify-event", this);
}

void TPointerInput::Detaching(GtkWidget* widget) {
  // This removes all three handlers at once, since each was connected with this object as its
  // data.
  g_signal_handlers_disconnect_by_data(widget, this);
  // The default cursor comes back only if this object had hidden it and the widget still has a
  // window.
  if (hidden_ && widget->window) gdk_window_set_cursor(widget->window, nullptr);
}

void TPointerInput::SetPointerHidden(bool hidden) {
  // Repeated calls with the same value do nothing.
  if (hidden == hidden_) return;
  hidden_ = hidden;
  GtkWidget* widget = Widget();
  // Without a realized window only hidden_ is recorded here, and no cursor is set now.
  if (!widget || !widget->window) return;
  // The blank cursor is made at the first hide and reused for every later hide.
  if (hidden && !blank_cursor_) blank_cursor_.reset(gdk_cursor_new(GDK_BLANK_CURSOR));
  gdk_window_set_cursor(widget->window, hidden ? blank_cursor_.get() : nullptr);
}

}  // namespace toolkit
