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

}  // namespace toolkit
