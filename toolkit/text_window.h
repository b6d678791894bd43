// A small window of read-only text over the main window (transient for it, centred on it): not modal,
// one per owner, closed by its window manager's close button, by Escape or Ctrl+W, or by code. The text
// can be selected and copied but not edited.
// The GTK window exists only while shown, so a closed window costs nothing.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <string>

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
  bool IsOpen() const { return window_ != nullptr; }
  // Replaces the text; does nothing while closed. Bytes that are not UTF-8 show as U+FFFD.
  void SetText(const std::string& text);
  // Adds `text` at the end, as SetText shows it; does nothing while closed.
  void AppendText(const std::string& text);
  // Removes lines from the beginning until at most `count` are left (a final line feed ends the last
  // line, it does not begin another).
  void KeepLastLines(std::size_t count);
  // The text shown (empty while closed).
  std::string Text() const;
  GtkWidget* Window() const { return window_; }
  GtkWidget* TextView() const { return view_; }

 private:
  void ScrollToEndIfFollowing();
  void Destroyed(GtkWidget* window);
  bool KeyPressed(GtkWidget* window, GdkEventKey* event);

  std::string title_;
  int width_;
  int height_;
  bool follow_end_;
  GtkWidget* window_ = nullptr;  // a top-level window: GTK holds it until it is destroyed
  GtkWidget* view_ = nullptr;    // owned by window_
};

}  // namespace toolkit
