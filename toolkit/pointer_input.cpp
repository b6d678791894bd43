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

TPointerInput::TPointerInput(TWinControl& control)
    : control_(control), blank_cursor_(nullptr, gdk_cursor_unref) {
  // Made before the window is shown, it waits for the control's widget rather than making it.
  if (control.HandleAllocated())
    Attach();
  else
    control.OnHandleCreated = [this](TObject*) { Attach(); };
}

void TPointerInput::Attach() {
  control_.OnHandleCreated = nullptr;
  widget_ = control_.Handle();
  gtk_widget_add_events(widget_, GDK_BUTTON_PRESS_MASK | GDK_SCROLL_MASK | GDK_POINTER_MOTION_MASK);
  g_signal_connect(widget_, "scroll-event", G_CALLBACK(Signals::OnScroll), this);
  g_signal_connect(widget_, "button-press-event", G_CALLBACK(Signals::OnButtonPress), this);
  g_signal_connect(widget_, "motion-notify-event", G_CALLBACK(Signals::OnMotion), this);
  g_object_weak_ref(G_OBJECT(widget_), &TPointerInput::WidgetGone, this);
}

TPointerInput::~TPointerInput() {
  if (!widget_) {
    control_.OnHandleCreated = nullptr;
    return;
  }
  g_object_weak_unref(G_OBJECT(widget_), &TPointerInput::WidgetGone, this);
  g_signal_handlers_disconnect_by_data(widget_, this);
  if (hidden_ && widget_->window) gdk_window_set_cursor(widget_->window, nullptr);
}

void TPointerInput::WidgetGone(void* data, GObject* /*widget*/) { static_cast<TPointerInput*>(data)->widget_ = nullptr; }

void TPointerInput::SetPointerHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (!widget_ || !widget_->window) return;
  if (hidden && !blank_cursor_) blank_cursor_.reset(gdk_cursor_new(GDK_BLANK_CURSOR));
  gdk_window_set_cursor(widget_->window, hidden ? blank_cursor_.get() : nullptr);
}

}  // namespace toolkit
