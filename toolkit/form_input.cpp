#include "toolkit/form_input.h"

#include <gtk/gtk.h>

#include "toolkit/form.h"
#include "toolkit/signal_connect.h"

namespace toolkit {

struct FormInputSignals {
  static void Connect(TForm& form, GtkWidget* window) {
    // Connected before GTK's own handler, which hands the key to the focused widget: a key used here
    // never activates a focused button nor moves a focused slider.
    ConnectSignal(window, "key-press-event", [&form](GtkWidget* /*window*/, GdkEventKey* event) {
      return form.OnKeyPress && form.OnKeyPress(&form, TKeyPress{event->keyval, event->state});
    });
    ConnectSignal(window, "window-state-event", [&form](GtkWidget* /*window*/, GdkEventWindowState* event) {
      if (!(event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)) return false;
      form.full_screen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
      if (form.OnFullScreenChange) form.OnFullScreenChange(&form);
      return false;
    });
  }
};

void ConnectFormInput(TForm& form, GtkWidget* window) { FormInputSignals::Connect(form, window); }

void TForm::SetFullScreen(bool on) {
  if (!HandleAllocated()) return;
  if (on)
    gtk_window_fullscreen(GTK_WINDOW(Handle()));
  else
    gtk_window_unfullscreen(GTK_WINDOW(Handle()));
}

}  // namespace toolkit
