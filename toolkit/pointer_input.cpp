#include "toolkit/pointer_input.h"

#include <gtk/gtk.h>

#include "toolkit/application.h"
#include "toolkit/win_control.h"

namespace toolkit {

struct TPointerInput::Signals {
  static gboolean OnScroll(GtkWidget* /*widget*/, GdkEventScroll* event, gpointer data) {
    auto* input = static_cast<TPointerInput*>(data);
    GuardCallback([&] {
      if (!input->OnWheel) return;
      if (event->direction == GDK_SCROLL_UP) input->OnWheel(&input->control_, 1);
      if (event->direction == GDK_SCROLL_DOWN) input->OnWheel(&input->control_, -1);
    });
    return FALSE;
  }

  static gboolean OnButtonPress(GtkWidget* /*widget*/, GdkEventButton* event, gpointer data) {
    auto* input = static_cast<TPointerInput*>(data);
    GuardCallback([&] {
      if (event->type == GDK_2BUTTON_PRESS && event->button == 1 && input->OnDoubleClick)
        input->OnDoubleClick(&input->control_);
    });
    return FALSE;
  }

  static gboolean OnMotion(GtkWidget* /*widget*/, GdkEventMotion* /*event*/, gpointer data) {
    auto* input = static_cast<TPointerInput*>(data);
    GuardCallback([&] {
      if (input->OnMotion) input->OnMotion(&input->control_);
    });
    return FALSE;
  }
};

TPointerInput::TPointerInput(TWinControl& control) : TWidgetHook(control), blank_cursor_(nullptr, gdk_cursor_unref) {
  AttachWhenReady();
}

TPointerInput::~TPointerInput() { Detach(); }

void TPointerInput::Attached(GtkWidget* widget) {
  gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_SCROLL_MASK | GDK_POINTER_MOTION_MASK);
  g_signal_connect(widget, "scroll-event", G_CALLBACK(Signals::OnScroll), this);
  g_signal_connect(widget, "button-press-event", G_CALLBACK(Signals::OnButtonPress), this);
  g_signal_connect(widget, "motion-notify-event", G_CALLBACK(Signals::OnMotion), this);
}

void TPointerInput::Detaching(GtkWidget* widget) {
  g_signal_handlers_disconnect_by_data(widget, this);
  if (hidden_ && widget->window) gdk_window_set_cursor(widget->window, nullptr);
}

void TPointerInput::SetPointerHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  GtkWidget* widget = Widget();
  if (!widget || !widget->window) return;
  if (hidden && !blank_cursor_) blank_cursor_.reset(gdk_cursor_new(GDK_BLANK_CURSOR));
  gdk_window_set_cursor(widget->window, hidden ? blank_cursor_.get() : nullptr);
}

}  // namespace toolkit
