// A small window of read-only text over the main window (transient for it, centred on it): not modal,
// one per owner, closed by its window manager's close button, by Escape or Ctrl+W, or by code. The text
// can be selected and copied but not edited.
// The GTK window exists only while shown, so a closed window costs nothing.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <string>

#include "toolkit/window_over.h"

namespace toolkit {

class TTextWindow {
 public:
  // `followEnd`: after each change the text scrolls to its end (newest at the bottom).
  TTextWindow(std::string title, int width, int height, bool followEnd);
  ~TTextWindow();
  TTextWindow(const TTextWindow&) = delete;
  TTextWindow& operator=(const TTextWindow&) = delete;

  // Opens the window over `parent` (a GtkWindow), or raises it when it is open already.
  void Open(GtkWidget* parent);
  void Close();
  bool IsOpen() const { return window_.IsOpen(); }
  // Replaces the text; does nothing while closed. Bytes that are not UTF-8 show as U+FFFD.
  void SetText(const std::string& text);
  // Adds `text` at the end, as SetText shows it; does nothing while closed.
  void AppendText(const std::string& text);
  // Removes lines from the beginning until at most `count` are left (a final line feed ends the last
  // line, it does not begin another).
  void KeepLastLines(std::size_t count);
  // The text shown (empty while closed).
  std::string Text() const;
  GtkWidget* Window() const { return window_.Window(); }
  // The text view while open, else null.
  GtkWidget* TextView() const { return window_.IsOpen() ? view_ : nullptr; }

 private:
  void ScrollToEndIfFollowing();

  TWindowOver window_;
  bool follow_end_;
  GtkWidget* view_ = nullptr;  // owned by window_'s window, and gone with it
};

}  // namespace toolkit
