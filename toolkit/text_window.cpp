#include "toolkit/text_window.h"

#include <utility>

#include "toolkit/shown_text.h"
#include "toolkit/signal_connect.h"
#include "toolkit/window_over.h"

namespace toolkit {

TTextWindow::TTextWindow(std::string title, int width, int height, bool followEnd)
    : title_(std::move(title)), width_(width), height_(height), follow_end_(followEnd) {}

TTextWindow::~TTextWindow() { Close(); }

void TTextWindow::Open(GtkWidget* parent) {
  if (window_) {
    gtk_window_present(GTK_WINDOW(window_));
    return;
  }
  window_ = NewWindowOver(parent, title_, width_, height_);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  view_ = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view_), FALSE);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), GTK_WRAP_WORD_CHAR);
  gtk_container_add(GTK_CONTAINER(scrolled), view_);
  gtk_container_add(GTK_CONTAINER(window_), scrolled);
  // The close button destroys the window (GTK's default); the handler forgets it.
  ConnectSignal<&TTextWindow::Destroyed>(window_, "destroy", this);
  ConnectSignal<&TTextWindow::KeyPressed>(window_, "key-press-event", this);
  gtk_widget_show_all(window_);
}

void TTextWindow::Destroyed(GtkWidget* /*window*/) {
  window_ = nullptr;
  view_ = nullptr;
}

// Connected before the window's own handler, which hands keys to the text view.
bool TTextWindow::KeyPressed(GtkWidget* /*window*/, GdkEventKey* event) {
  if (!IsCloseKey(event->keyval, event->state)) return false;
  Close();
  return true;
}

void TTextWindow::Close() {
  if (!window_) return;
  GtkWidget* window = window_;
  g_signal_handlers_disconnect_by_data(window, this);
  window_ = nullptr;
  view_ = nullptr;
  gtk_widget_destroy(window);
}

void TTextWindow::SetText(const std::string& text) {
  if (!view_) return;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
  const std::string shown = ShownText(text);
  gtk_text_buffer_set_text(buffer, shown.data(), static_cast<gint>(shown.size()));
  ScrollToEndIfFollowing();
}

void TTextWindow::AppendText(const std::string& text) {
  if (!view_) return;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  const std::string shown = ShownText(text);
  gtk_text_buffer_insert(buffer, &end, shown.data(), static_cast<gint>(shown.size()));
  ScrollToEndIfFollowing();
}

void TTextWindow::KeepLastLines(std::size_t count) {
  if (!view_) return;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
  // GTK counts the empty line after a final line feed as a line of its own.
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  const int lines = gtk_text_buffer_get_line_count(buffer) - (gtk_text_iter_starts_line(&end) ? 1 : 0);
  if (lines <= static_cast<int>(count)) return;
  GtkTextIter start, cut;
  gtk_text_buffer_get_start_iter(buffer, &start);
  gtk_text_buffer_get_iter_at_line(buffer, &cut, lines - static_cast<int>(count));
  gtk_text_buffer_delete(buffer, &start, &cut);
}

void TTextWindow::ScrollToEndIfFollowing() {
  if (!follow_end_) return;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  GtkTextMark* mark = gtk_text_buffer_create_mark(buffer, nullptr, &end, FALSE);
  gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(view_), mark);
  gtk_text_buffer_delete_mark(buffer, mark);
}

std::string TTextWindow::Text() const {
  if (!view_) return {};
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

}  // namespace toolkit
