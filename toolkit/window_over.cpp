#include "toolkit/window_over.h"

#include <gdk/gdkkeysyms.h>

namespace toolkit {

GtkWidget* NewWindowOver(GtkWidget* parent, const std::string& title, int width, int height) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  // Over the main window, which it belongs to, rather than wherever the window manager puts new windows.
  if (parent && GTK_IS_WINDOW(parent)) {
    gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(parent));
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER_ON_PARENT);
  }
  gtk_window_set_destroy_with_parent(GTK_WINDOW(window), TRUE);
  return window;
}

bool IsCloseKey(guint keyval, guint state) {
  const guint modifiers = state & gtk_accelerator_get_default_mod_mask();
  if (keyval == GDK_Escape) return modifiers == 0;
  return (keyval == GDK_w || keyval == GDK_W) && modifiers == GDK_CONTROL_MASK;
}

}  // namespace toolkit
