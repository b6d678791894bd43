/*
 * Each opening gets a fresh GTK menu. Begin drops any previous menu, makes a new accelerator group
 * and a sunk menu, and connects "selection-done" to Release. The Add calls then fill that menu or
 * its submenus, and Popup shows it. Release destroys the widget but moves our reference into
 * spent_, so the widget stays allocated until the next Begin or the destructor. The recent manager
 * is made only when AddRecentFiles first needs it, and goes away with the menu.
 */
#include "toolkit/popup_menu.h"

#include <utility>

#include "toolkit/shown_text.h"
#include "toolkit/signal_connect.h"

namespace toolkit {

// GTK allocates the label and may return null; null becomes an empty string, and the copy is taken
// before the label is freed.
std::string KeyText(const TMenuKey& key) {
  gchar* text = gtk_accelerator_get_label(key.Keyval, static_cast<GdkModifierType>(key.Modifiers));
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

TPopupMenu::TPopupMenu()
    : accelerators_(nullptr, g_object_unref), recent_files_(nullptr, g_object_unref), spent_(nullptr, g_object_unref) {}

// Release destroys a live menu first; only then does spent_ drop the last reference we still hold.
TPopupMenu::~TPopupMenu() {
  Release();
  spent_.reset();
}

void TPopupMenu::Release() {
  if (menu_) {
    // Its submenus and the recent-files menu go with it; they let go of the recent manager here.
    // Our reference is kept a little longer: the signal that ends the menu may be holding no other.
    spent_.reset(std::exchange(menu_, nullptr));
    gtk_widget_destroy(spent_.get());
  }
  // These are unreferenced after the menu widgets that used them have been destroyed.
  recent_files_.reset();
  accelerators_.reset();
}

GtkWidget* TPopupMenu::Begin() {
  // A menu still open from before is destroyed first. The reference parked by an earlier Release
  // is dropped right after.
  Release();
  spent_.reset();
  accelerators_.reset(gtk_accel_group_new());
  // Sinking turns the floating reference into one we own, so gtk_widget_destroy alone cannot free
  // the menu while spent_ holds it.
  menu_ = GTK_WIDGET(g_object_ref_sink(gtk_menu_new()));
  // Used or dismissed, the menu is done with: "selection-done" comes after the chosen item's action.
  ConnectSignal(menu_, "selection-done", [this](GtkMenuShell* /*menu*/) { Release(); });
  return menu_;
}

GtkWidget* TPopupMenu::AddItem(GtkWidget* menu, const TMenuItem& item) {
  const std::string caption = ShownText(item.Caption);
  // Items marked Check and Radio are both check menu items; only the drawing differs.
  GtkWidget* widget = item.Check == TMenuCheck::None ? gtk_menu_item_new_with_label(caption.c_str())
                                                     : gtk_check_menu_item_new_with_label(caption.c_str());
  if (item.Check != TMenuCheck::None) {
    GtkCheckMenuItem* check = GTK_CHECK_MENU_ITEM(widget);
    gtk_check_menu_item_set_draw_as_radio(check, item.Check == TMenuCheck::Radio);
    // Before the handler: setting the state emits "activate".
    gtk_check_menu_item_set_active(check, item.Checked);
  }
  // A Keyval of 0 means the item shows no key.
  if (item.Key.Keyval != 0)
    gtk_widget_add_accelerator(widget, "activate", accelerators_.get(), item.Key.Keyval,
                               static_cast<GdkModifierType>(item.Key.Modifiers), GTK_ACCEL_VISIBLE);
  gtk_widget_set_sensitive(widget, item.Enabled);
  // The lambda holds its own copy of OnClick, so the item keeps working after the TMenuItem it
  // came from is gone.
  if (item.OnClick) ConnectSignal(widget, "activate", [onClick = item.OnClick](GtkMenuItem* /*item*/) { onClick(); });
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
  gtk_widget_show(widget);
  return widget;
}

void TPopupMenu::AddSeparator(GtkWidget* menu) {
  GtkWidget* separator = gtk_separator_menu_item_new();
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), separator);
  gtk_widget_show(separator);
}

GtkWidget* TPopupMenu::AddSubmenu(GtkWidget* menu, const std::string& caption) {
  GtkWidget* item = gtk_menu_item_new_with_label(ShownText(caption).c_str());
  GtkWidget* submenu = gtk_menu_new();
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  gtk_widget_show(item);
  return submenu;
}

void TPopupMenu::AddRecentFiles(GtkWidget* menu, const std::string& caption, const std::vector<std::string>& mimeTypes,
                                std::function<void(const std::string& file)> onChosen) {
  // A manager of this menu's own: it reads the list now and stops watching it when the menu goes.
  if (!recent_files_) recent_files_.reset(gtk_recent_manager_new());
  GtkWidget* recent = gtk_recent_chooser_menu_new_for_manager(recent_files_.get());
  GtkRecentChooser* chooser = GTK_RECENT_CHOOSER(recent);
  GtkRecentFilter* filter = gtk_recent_filter_new();
  for (const std::string& type : mimeTypes) gtk_recent_filter_add_mime_type(filter, type.c_str());
  // The chooser takes the filter's floating reference.
  gtk_recent_chooser_set_filter(chooser, filter);
  gtk_recent_chooser_set_local_only(chooser, TRUE);
  gtk_recent_chooser_set_show_not_found(chooser, FALSE);
  gtk_recent_chooser_set_show_tips(chooser, TRUE);
  gtk_recent_chooser_set_sort_type(chooser, GTK_RECENT_SORT_MRU);
  // At most ten files are listed.
  gtk_recent_chooser_set_limit(chooser, 10);
  // The chosen URI is turned into a local file name. A URI that does not convert gives an empty
  // name, and onChosen is not called for it.
  ConnectSignal(recent, "item-activated", [onChosen = std::move(onChosen)](GtkRecentChooser* chosen) {
    gchar* uri = gtk_recent_chooser_get_current_uri(chosen);
    gchar* file = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
    const std::string name = file ? file : "";
    g_free(file);
    g_free(uri);
    if (!name.empty() && onChosen) onChosen(name);
  });
  GtkWidget* item = gtk_menu_item_new_with_label(ShownText(caption).c_str());
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), recent);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  gtk_widget_show(item);
}

void TPopupMenu::Popup(unsigned button, unsigned time) {
  if (!menu_) return;
  // With no position function, the menu opens at the pointer. A time of 0 falls back to the
  // current event's time.
  gtk_menu_popup(GTK_MENU(menu_), nullptr, nullptr, nullptr, nullptr, button,
                 time != 0 ? time : gtk_get_current_event_time());
  if (button == 0) gtk_menu_shell_select_first(GTK_MENU_SHELL(menu_), FALSE);
}

// This is false between Begin and Popup, while the menu exists but is not yet shown. It is also
// false after Release has cleared menu_.
bool TPopupMenu::IsOpen() const { return menu_ && GTK_WIDGET_VISIBLE(menu_); }

}  // namespace toolkit
