// What the small windows over the main window share (the text windows, the list windows): a top-level
// window transient for the main window and centred on it, going with it, and the keys that close it.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace toolkit {

// A new top-level window, not shown yet, over `parent` (a GtkWindow, or null).
GtkWidget* NewWindowOver(GtkWidget* parent, const std::string& title, int width, int height);

// Escape alone, or Ctrl+W: the keys that close such a window.
bool IsCloseKey(guint keyval, guint state);

// Such a window with a scrolled view in it, one per owner, not modal, closed by its window manager's
// close button, by Escape or Ctrl+W, or by code. The GTK window exists only while shown, so a closed
// window costs nothing; the widgets the owner put in it go with it.
class TWindowOver {
 public:
  TWindowOver(std::string title, int width, int height);
  ~TWindowOver();
  TWindowOver(const TWindowOver&) = delete;
  TWindowOver& operator=(const TWindowOver&) = delete;

  // Raises the window when it is open; false when it is not.
  bool Raise();
  // Makes the window over `parent` (a GtkWindow) with `view` in it, scrolled both ways, and shows it.
  void Open(GtkWidget* parent, GtkWidget* view);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  GtkWidget* Window() const { return window_; }

 private:
  void Destroyed(GtkWidget* window);
  bool KeyPressed(GtkWidget* window, GdkEventKey* event);

  std::string title_;
  int width_;
  int height_;
  GtkWidget* window_ = nullptr;  // a top-level window: GTK holds it until it is destroyed
};

}  // namespace toolkit
