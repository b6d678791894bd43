/*
 * Turns the action table into list sections, one per group, and opens them in a list window over
 * the main form.
 */
#include "app/window/keys_window.h"

#include <optional>
#include <string>

#include "app/logic/key_bindings.h"
#include "app/window/key_texts.h"

namespace app {

std::vector<toolkit::TListSection> KeysWindowSections() {
  std::vector<toolkit::TListSection> sections;
  std::optional<ActionGroup> group;
  for (const ActionRow& row : ActionTable()) {
    // A new section starts only when the group changes, so the sections follow the table's order.
    if (row.Group != group) {
      group = row.Group;
      sections.push_back({std::string(GroupTitle(row.Group)), {}});
    }
    sections.back().Entries.push_back({KeysText(row), std::string(row.Label)});
  }
  return sections;
}

KeysWindow::KeysWindow(toolkit::TForm& form) : form_(form), window_(kKeysWindowTitle, "Touches", "Action", 420, 500) {}

// The sections are built again at each Open.
void KeysWindow::Open() { window_.Open(form_.Handle(), KeysWindowSections()); }

}  // namespace app
