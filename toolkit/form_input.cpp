#include "toolkit/form_input.h"

#include <gtk/gtk.h>

#include "toolkit/application.h"
#include "toolkit/form.h"

namespace toolkit {

struct FormInputSignals {
  // Connected before GTK's own handler, which hands the key to the focused widget: a key used here
  // never activates a focused button nor moves a focused slider.
  static gboolean OnKeyPress(GtkWidget* /*widget*/, GdkEventKey* event, gpointer data) {
    auto* form = static_cast<TForm*>(data);
    bool used = false;
    GuardCallback([&] {
      if (form->OnKeyPress) used = form->OnKeyPress(form, TKeyPress{event->keyval, event->state});
    });
    return used ? TRUE : FALSE;
  }

  static gboolean OnWindowState(GtkWidget* /*widget*/, GdkEventWindowState* event, gpointer data) {
    auto* form = static_cast<TForm*>(data);
    GuardCallback([&] {
      if (!(event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)) return;
      form->full_screen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
      if (form->OnFullScreenChange) form->OnFullScreenChange(form);
    });
    return FALSE;
  }
};

void ConnectFormInput(TForm& form, GtkWidget* window) {
  g_signal_connect(window, "key-press-event", G_CALLBACK(FormInputSignals::OnKeyPress), &form);
  g_signal_connect(window, "window-state-event", G_CALLBACK(FormInputSignals::OnWindowState), &form);
}

void TForm::SetFullScreen(bool on) {
  if (!HandleAllocated()) return;
  if (on)
    gtk_window_fullscreen(GTK_WINDOW(Handle()));
  else
    gtk_window_unfullscreen(GTK_WINDOW(Handle()));
}

}  // namespace toolkit
