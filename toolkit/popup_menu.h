// A popup menu made afresh for each opening, so that it shows the state of the moment it opens:
// items with their key shown the way GTK shows accelerators, insensitive items, check items and
// items drawn as radio items, submenus, and GTK's own menu of the recently used files. The keys are
// shown only: the menu's accelerator group is attached to no window, so a key acts only where the
// window itself handles it, never twice.
// The menu goes once it has been used (an item chosen, or the menu dismissed), when the next one is
// begun, and with this object: while no menu is open, nothing of it exists (the recent-files menu
// would otherwise follow every change to the list of recent files).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace toolkit {

// The key an item shows, as GDK key value and modifier mask; no key when Keyval is 0.
struct TMenuKey {
  unsigned Keyval = 0;
  unsigned Modifiers = 0;
};

enum class TMenuCheck { None, Check, Radio };

struct TMenuItem {
  std::string Caption;
  TMenuKey Key;
  bool Enabled = true;
  TMenuCheck Check = TMenuCheck::None;
  bool Checked = false;  // for a check or radio item: shown checked
  std::function<void()> OnClick;
};

// A key as GTK writes it in a menu ("Ctrl+O", "Shift+Left", in the user's language).
std::string KeyText(const TMenuKey& key);

class TPopupMenu {
 public:
  TPopupMenu();
  ~TPopupMenu();
  TPopupMenu(const TPopupMenu&) = delete;
  TPopupMenu& operator=(const TPopupMenu&) = delete;

  // Begins a new menu, the previous one gone, and answers it: items go into it or into its submenus.
  GtkWidget* Begin();
  // Adds an item at the end of `menu`; answers the item.
  GtkWidget* AddItem(GtkWidget* menu, const TMenuItem& item);
  void AddSeparator(GtkWidget* menu);
  // Adds an item that opens a submenu; answers the submenu.
  GtkWidget* AddSubmenu(GtkWidget* menu, const std::string& caption);
  // Adds an item that opens GTK's menu of the recently used local files whose MIME type is one of
  // `mimeTypes` ("video/*" takes every video type), newest first; `onChosen` gets the chosen file's
  // name. The list is read from the desktop's recent files when the menu is begun.
  void AddRecentFiles(GtkWidget* menu, const std::string& caption, const std::vector<std::string>& mimeTypes,
                      std::function<void(const std::string& file)> onChosen);

  // Shows the menu at the pointer. `button`: the mouse button that opened it (its release may choose
  // an item), 0 for a key, which selects the first item for the arrow keys; `time`: the opening
  // event's, 0 for the event being handled.
  void Popup(unsigned button, unsigned time);

  // The menu begun last, until it goes; null otherwise.
  GtkWidget* Menu() const { return menu_; }
  bool IsOpen() const;

 private:
  void Release();

  GtkWidget* menu_ = nullptr;  // one reference of ours while it lives
  std::unique_ptr<GtkAccelGroup, void (*)(gpointer)> accelerators_;
  std::unique_ptr<GtkRecentManager, void (*)(gpointer)> recent_files_;
  // A menu already destroyed, held until the next one is begun or this object goes.
  std::unique_ptr<GtkWidget, void (*)(gpointer)> spent_;
};

}  // namespace toolkit
