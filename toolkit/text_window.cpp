/*
 * Fills and reads a read-only text view held in a TWindowOver. Open builds the view only when the
 * window is not up already. Each text operation first checks IsOpen, because view_ goes with the
 * window. Text passes through ShownText before it is inserted, and SetText and AppendText then
 * scroll to the end when following.
 */
#include "toolkit/text_window.h"

#include <utility>

#include "toolkit/shown_text.h"

namespace toolkit {

TTextWindow::TTextWindow(std::string title, int width, int height, bool followEnd)
    : window_(std::move(title), width, height), follow_end_(followEnd) {}

TTextWindow::~TTextWindow() { Close(); }

void TTextWindow::Open(GtkWidget* parent) {
  // When Raise reports the window as already there, its view and text are kept rather than built
  // anew.
  if (window_.Raise()) return;
  view_ = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view_), FALSE);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), GTK_WRAP_WORD_CHAR);
  window_.Open(parent, view_);
}

void TTextWindow::Close() { window_.Close(); }

void TTextWindow::SetText(const std::string& text) {
  if (!window_.IsOpen()) return;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
  const std::string shown = ShownText(text);
  gtk_text_buffer_set_text(buffer, shown.data(), static_cast<gint>(shown.size()));
  ScrollToEndIfFollowing();
}

void TTextWindow::AppendText(const std::string& text) {
  if (!window_.IsOpen()) return;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  const std::string shown = ShownText(text);
  gtk_text_buffer_insert(buffer, &end, shown.data(), static_cast<gint>(shown.size()));
  ScrollToEndIfFollowing();
}

void TTextWindow::KeepLastLines(std::size_t count) {
  if (!window_.IsOpen()) return;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
  // GTK counts the empty line after a final line feed as a line of its own.
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  // For "a\nb\n" GTK counts three lines, and the end iterator starts the empty third one, so lines
  // is 2.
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
  // The view is scrolled to a temporary mark at the end rather than to an iterator; the mark is
  // deleted once the view has been asked to scroll.
  GtkTextMark* mark = gtk_text_buffer_create_mark(buffer, nullptr, &end, FALSE);
  gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(view_), mark);
  gtk_text_buffer_delete_mark(buffer, mark);
}

std::string TTextWindow::Text() const {
  if (!window_.IsOpen()) return {};
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

}  // namespace toolkit
