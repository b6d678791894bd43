// The popup menu: items show their key the way GTK shows accelerators without the key acting through
// the menu, their sensitivity and check state as given; a chosen item runs once and the menu goes,
// as it goes when dismissed; the recent-files submenu offers only the files of the types asked for.
#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gdk/gdkkeysyms.h>

#include "tests/support/gtk_test_support.h"
#include "toolkit/form.h"
#include "toolkit/popup_menu.h"

namespace toolkit {
namespace {

using testsupport::PressKey;
using testsupport::WaitUntil;

struct ShownForm {
  Owned<TForm> Form = MakeComponent<TForm>();
  ShownForm() {
    Form->SetBounds(360, 119, 600, 300);
    Form->Show();
    EXPECT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(Form->Handle()); }));
  }
};

// The text the item's accelerator label shows beside its caption.
std::string ShownKey(GtkWidget* item) {
  GtkAccelLabel* label = GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item)));
  gtk_accel_label_refetch(label);
  // GTK puts blanks before the key, between it and the caption.
  std::string shown = label->accel_string ? label->accel_string : "";
  return shown.substr(std::min(shown.find_first_not_of(' '), shown.size()));
}

std::string Caption(GtkWidget* item) { return gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(item)))); }

TEST(PopupMenu, ItemsShowKeyStateAndSensitivityAndAChosenOneRunsOnceThenTheMenuGoes) {
  ShownForm shown;
  TPopupMenu popup;
  std::vector<std::string> ran;
  auto note = [&](const char* what) { return [&ran, what] { ran.emplace_back(what); }; };
  GtkWidget* menu = popup.Begin();
  GtkWidget* open =
      popup.AddItem(menu, {"Ouvrir…", {GDK_o, GDK_CONTROL_MASK}, true, TMenuCheck::None, false, note("open")});
  GtkWidget* back =
      popup.AddItem(menu, {"Reculer", {GDK_Left, GDK_SHIFT_MASK}, false, TMenuCheck::None, false, note("back")});
  popup.AddSeparator(menu);
  GtkWidget* loop = popup.AddItem(menu, {"Boucle", {GDK_l, 0}, true, TMenuCheck::Check, true, note("loop")});
  GtkWidget* speeds = popup.AddSubmenu(menu, "Vitesse");
  GtkWidget* slow = popup.AddItem(speeds, {"×0.50", {}, true, TMenuCheck::Radio, false, note("slow")});
  GtkWidget* fast = popup.AddItem(speeds, {"×2.00", {}, true, TMenuCheck::Radio, true, note("fast")});

  // Setting the states ran nothing.
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(Caption(open), "Ouvrir…");
  EXPECT_EQ(ShownKey(open), KeyText({GDK_o, GDK_CONTROL_MASK}));
  EXPECT_EQ(ShownKey(back), KeyText({GDK_Left, GDK_SHIFT_MASK}));
  EXPECT_EQ(ShownKey(slow), "");
  EXPECT_TRUE(GTK_WIDGET_SENSITIVE(open));
  EXPECT_FALSE(GTK_WIDGET_SENSITIVE(back));
  EXPECT_FALSE(GTK_IS_CHECK_MENU_ITEM(open));
  ASSERT_TRUE(GTK_IS_CHECK_MENU_ITEM(loop));
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(loop)));
  EXPECT_FALSE(gtk_check_menu_item_get_draw_as_radio(GTK_CHECK_MENU_ITEM(loop)));
  EXPECT_TRUE(gtk_check_menu_item_get_draw_as_radio(GTK_CHECK_MENU_ITEM(slow)));
  EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(slow)));
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(fast)));
  EXPECT_EQ(KeyText({GDK_o, GDK_CONTROL_MASK}), "Ctrl+O");

  // The keys are shown only: no window holds the menu's accelerators, so its key does not reach the
  // item, neither while the menu is closed nor while it is open.
  PressKey(shown.Form->Handle(), GDK_o, GDK_CONTROL_MASK);
  popup.Popup(3, 0);
  ASSERT_TRUE(WaitUntil([&] { return popup.IsOpen() && GTK_WIDGET_MAPPED(menu); })) << "the menu did not open";
  PressKey(gtk_widget_get_toplevel(menu), GDK_o, GDK_CONTROL_MASK);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(popup.IsOpen());

  // Chosen as a click chooses it: the item runs once, and the menu is gone.
  gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), open, TRUE);
  EXPECT_EQ(ran, std::vector<std::string>{"open"});
  EXPECT_EQ(popup.Menu(), nullptr);
  EXPECT_FALSE(popup.IsOpen());
}

TEST(PopupMenu, DismissedByEscapeItRunsNothingAndGoes) {
  ShownForm shown;
  TPopupMenu popup;
  int ran = 0;
  GtkWidget* menu = popup.Begin();
  popup.AddItem(menu, {"Lecture/Pause", {GDK_space, 0}, true, TMenuCheck::None, false, [&] { ++ran; }});
  // Opened by a key: the first item is selected, for the arrow keys.
  popup.Popup(0, 0);
  ASSERT_TRUE(WaitUntil([&] { return popup.IsOpen() && GTK_WIDGET_MAPPED(menu); }));
  EXPECT_NE(GTK_MENU_SHELL(menu)->active_menu_item, nullptr);
  PressKey(gtk_widget_get_toplevel(menu), GDK_Escape, 0);
  EXPECT_EQ(popup.Menu(), nullptr);
  EXPECT_EQ(ran, 0);
  // The next menu is begun afresh.
  GtkWidget* next = popup.Begin();
  EXPECT_NE(next, nullptr);
  EXPECT_EQ(gtk_container_get_children(GTK_CONTAINER(next)), nullptr);
}

// The build's own data folder (the test's environment) holds the recent files: a film, a sound, notes
// and a film that is gone. The submenu lists the two media files there are and hands over the name
// of the one chosen.
TEST(PopupMenu, RecentFilesOfferOnlyTheTypesAskedForAndHandOverTheChosenName) {
  ShownForm shown;
  ASSERT_EQ(g_mkdir_with_parents(g_get_user_data_dir(), 0700), 0);
  g_remove((std::string(g_get_user_data_dir()) + "/recently-used.xbel").c_str());
  testsupport::TempDir dir;
  const std::vector<std::pair<std::string, const char*>> files = {{dir.File("film.avi"), "video/x-msvideo"},
                                                                  {dir.File("notes.txt"), "text/plain"},
                                                                  {dir.File("son.ogg"), "audio/ogg"},
                                                                  {dir.File("parti.mkv"), "video/x-matroska"}};
  for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(g_file_set_contents(files[i].first.c_str(), "", 0, nullptr));
  {
    GtkRecentManager* manager = gtk_recent_manager_new();
    for (const auto& [file, type] : files) {
      gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
      GtkRecentData data{};
      data.mime_type = const_cast<gchar*>(type);
      data.app_name = const_cast<gchar*>("test");
      data.app_exec = const_cast<gchar*>("test %f");
      EXPECT_TRUE(gtk_recent_manager_add_full(manager, uri, &data));
      g_free(uri);
    }
    // Let go, the manager writes the list.
    g_object_unref(manager);
  }

  TPopupMenu popup;
  std::vector<std::string> chosen;
  GtkWidget* menu = popup.Begin();
  popup.AddRecentFiles(menu, "Fichiers récents", {"video/*", "audio/*"},
                       [&](const std::string& file) { chosen.push_back(file); });
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
  ASSERT_EQ(g_list_length(items), 1u);
  GtkWidget* item = GTK_WIDGET(items->data);
  g_list_free(items);
  GtkWidget* recent = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item));
  ASSERT_TRUE(GTK_IS_RECENT_CHOOSER_MENU(recent));
  std::vector<std::string> offered;
  GList* infos = gtk_recent_chooser_get_items(GTK_RECENT_CHOOSER(recent));
  for (GList* i = infos; i; i = i->next) {
    gchar* file = g_filename_from_uri(gtk_recent_info_get_uri(static_cast<GtkRecentInfo*>(i->data)), nullptr, nullptr);
    offered.emplace_back(file);
    g_free(file);
    gtk_recent_info_unref(static_cast<GtkRecentInfo*>(i->data));
  }
  g_list_free(infos);
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<std::string>{files[0].first, files[2].first}));

  // Chosen in the open menu, the submenu shown from its item as the pointer shows it.
  popup.Popup(3, 0);
  ASSERT_TRUE(WaitUntil([&] { return popup.IsOpen(); }));
  // The real pointer, resting where the menu opened, may take the selection back: it is overruled.
  ASSERT_TRUE(WaitUntil([&] {
    if (GTK_MENU_SHELL(menu)->active_menu_item != item) gtk_menu_shell_select_item(GTK_MENU_SHELL(menu), item);
    return GTK_WIDGET_MAPPED(recent);
  })) << "the recent-files menu did not open";
  GtkWidget* film = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    GList* shownItems = gtk_container_get_children(GTK_CONTAINER(recent));
    for (GList* i = shownItems; i; i = i->next) {
      GtkWidget* child = gtk_bin_get_child(GTK_BIN(i->data));
      if (GTK_IS_LABEL(child) &&
          std::string(gtk_label_get_text(GTK_LABEL(child))).find("film.avi") != std::string::npos)
        film = GTK_WIDGET(i->data);
    }
    g_list_free(shownItems);
    return film != nullptr;
  })) << "the recent-files menu shows no film.avi";
  gtk_menu_shell_activate_item(GTK_MENU_SHELL(recent), film, TRUE);
  EXPECT_EQ(chosen, std::vector<std::string>{files[0].first});
  EXPECT_EQ(popup.Menu(), nullptr);
}

}  // namespace
}  // namespace toolkit
