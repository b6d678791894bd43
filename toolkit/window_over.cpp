#include "toolkit/window_over.h"

#include <gdk/gdkkeysyms.h>

#include <utility>

#include "toolkit/signal_connect.h"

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

TWindowOver::TWindowOver(std::string title, int width, int height)
    : title_(std::move(title)), width_(width), height_(height) {}

TWindowOver::~TWindowOver() { Close(); }

bool TWindowOver::Raise() {
  if (!window_) return false;
  gtk_window_present(GTK_WINDOW(window_));
  return true;
}

void TWindowOver::Open(GtkWidget* parent, GtkWidget* view) {
  window_ = NewWindowOver(parent, title_, width_, height_);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  gtk_container_add(GTK_CONTAINER(scrolled), view);
  gtk_container_add(GTK_CONTAINER(window_), scrolled);
  // The close button destroys the window (GTK's default); the handler forgets it.
  ConnectSignal<&TWindowOver::Destroyed>(window_, "destroy", this);
  ConnectSignal<&TWindowOver::KeyPressed>(window_, "key-press-event", this);
  gtk_widget_show_all(window_);
}

void TWindowOver::Destroyed(GtkWidget* /*window*/) { window_ = nullptr; }

// Connected before the window's own handler, which hands keys to the view.
bool TWindowOver::KeyPressed(GtkWidget* /*window*/, GdkEventKey* event) {
  if (!IsCloseKey(event->keyval, event->state)) return false;
  Close();
  return true;
}

void TWindowOver::Close() {
  if (!window_) return;
  GtkWidget* window = window_;
  g_signal_handlers_disconnect_by_data(window, this);
  window_ = nullptr;
  gtk_widget_destroy(window);
}

}  // namespace toolkit
