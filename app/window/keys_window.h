// The keys window: every key of the window with what it does, grouped as the menu on the picture
// groups them, in a small window over the main one (F1, or the menu). Made from the action table.
#pragma once

#include <vector>

#include "toolkit/form.h"
#include "toolkit/list_window.h"

namespace app {

inline constexpr const char* kKeysWindowTitle = "Raccourcis clavier";

// The window's lines: a section per group of the table, a line per action (its keys, its label).
std::vector<toolkit::TListSection> KeysWindowSections();

class KeysWindow {
 public:
  explicit KeysWindow(toolkit::TForm& form);
  KeysWindow(const KeysWindow&) = delete;
  KeysWindow& operator=(const KeysWindow&) = delete;

  // Opens the window over the main one, or raises it.
  void Open();
  toolkit::TListWindow& List() { return window_; }

 private:
  toolkit::TForm& form_;
  toolkit::TListWindow window_;
};

}  // namespace app
