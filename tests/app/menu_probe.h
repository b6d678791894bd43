// Reading and using the menu on the picture as a person sees it: the items of a menu with their
// captions, the keys they show, sensitivity and check state, and an item chosen as a click chooses it
// (the submenu it is in shown from its item first).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "tests/support/wait.h"

namespace menuprobe {

enum class Kind { Plain, Check, Radio, Submenu, Separator };

struct Item {
  GtkWidget* Widget = nullptr;
  std::string Caption;
  std::string Key;  // as GTK shows it beside the caption, "" for none
  Kind What = Kind::Plain;
  bool Sensitive = true;
  bool Checked = false;
};

inline std::vector<Item> Items(GtkWidget* menu) {
  std::vector<Item> items;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* c = children; c; c = c->next) {
    Item item;
    item.Widget = GTK_WIDGET(c->data);
    item.Sensitive = GTK_WIDGET_SENSITIVE(item.Widget);
    if (GTK_IS_SEPARATOR_MENU_ITEM(item.Widget)) {
      item.What = Kind::Separator;
      items.push_back(item);
      continue;
    }
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item.Widget));
    if (GTK_IS_LABEL(child)) item.Caption = gtk_label_get_text(GTK_LABEL(child));
    if (GTK_IS_ACCEL_LABEL(child)) {
      gtk_accel_label_refetch(GTK_ACCEL_LABEL(child));
      // GTK puts blanks before the key, between it and the caption.
      const std::string shown = GTK_ACCEL_LABEL(child)->accel_string ? GTK_ACCEL_LABEL(child)->accel_string : "";
      item.Key = shown.substr(std::min(shown.find_first_not_of(' '), shown.size()));
    }
    if (gtk_menu_item_get_submenu(GTK_MENU_ITEM(item.Widget))) {
      item.What = Kind::Submenu;
    } else if (GTK_IS_CHECK_MENU_ITEM(item.Widget)) {
      GtkCheckMenuItem* check = GTK_CHECK_MENU_ITEM(item.Widget);
      item.What = gtk_check_menu_item_get_draw_as_radio(check) ? Kind::Radio : Kind::Check;
      item.Checked = gtk_check_menu_item_get_active(check);
    }
    items.push_back(item);
  }
  g_list_free(children);
  return items;
}

// The item captioned `caption` in `menu`, or null.
inline GtkWidget* Find(GtkWidget* menu, const std::string& caption) {
  for (const Item& item : Items(menu))
    if (item.Caption == caption) return item.Widget;
  return nullptr;
}

inline GtkWidget* Submenu(GtkWidget* menu, const std::string& caption) {
  GtkWidget* item = Find(menu, caption);
  return item ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)) : nullptr;
}

// The shown menu's window is on the screen.
inline bool Shown(GtkWidget* menu) {
  GtkWidget* top = menu ? gtk_widget_get_toplevel(menu) : nullptr;
  return menu && GTK_WIDGET_MAPPED(menu) && top && top->window && gdk_window_is_viewable(top->window);
}

// Chooses the item captioned `caption` of the open menu or of one of its submenus, as a click does.
inline ::testing::AssertionResult Choose(GtkWidget* menu, const std::string& caption) {
  if (GtkWidget* item = Find(menu, caption)) {
    gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), item, TRUE);
    return ::testing::AssertionSuccess();
  }
  for (const Item& parent : Items(menu)) {
    if (parent.What != Kind::Submenu) continue;
    GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(parent.Widget));
    GtkWidget* item = Find(submenu, caption);
    if (!item) continue;
    // Selected as the pointer selects it; the real pointer, resting where the menu opened, may take
    // the selection back before the submenu shows, and is then overruled.
    if (!testsupport::WaitUntil([&] {
          if (GTK_MENU_SHELL(menu)->active_menu_item != parent.Widget)
            gtk_menu_shell_select_item(GTK_MENU_SHELL(menu), parent.Widget);
          return Shown(submenu);
        }))
      return ::testing::AssertionFailure() << "the submenu \"" << parent.Caption << "\" did not open";
    gtk_menu_shell_activate_item(GTK_MENU_SHELL(submenu), item, TRUE);
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no item \"" << caption << "\"";
}

}  // namespace menuprobe
