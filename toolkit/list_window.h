// A small window that lists pairs of texts in two columns, grouped under titles (the keys and what
// they do): over the main window like the text windows (transient for it, centred on it), not
// modal, one per owner, closed by its window manager's close button, by Escape or Ctrl+W, or by code.
// The GTK window exists only while shown, so a closed window costs nothing.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "toolkit/window_over.h"

namespace toolkit {

struct TListEntry {
  std::string First;
  std::string Second;
};

struct TListSection {
  std::string Title;
  std::vector<TListEntry> Entries;
};

class TListWindow {
 public:
  // `firstHeading` and `secondHeading` head the two columns.
  TListWindow(std::string title, std::string firstHeading, std::string secondHeading, int width, int height);
  ~TListWindow();
  TListWindow(const TListWindow&) = delete;
  TListWindow& operator=(const TListWindow&) = delete;

  // Opens the window over `parent` (a GtkWindow) showing `sections`, each title on a line of its own
  // in bold followed by its entries; raises it when it is open already.
  void Open(GtkWidget* parent, const std::vector<TListSection>& sections);
  void Close();
  bool IsOpen() const { return window_.IsOpen(); }
  GtkWidget* Window() const { return window_.Window(); }
  // The list: a tree view over a list store whose columns are the first text, the second text and
  // the weight of the line's font.
  // The list; null while closed.
  GtkWidget* ListView() const { return window_.IsOpen() ? view_ : nullptr; }

 private:
  TWindowOver window_;
  std::string first_heading_;
  std::string second_heading_;
  GtkWidget* view_ = nullptr;  // owned by window_'s window, and gone with it
};

}  // namespace toolkit
