// The list window: over the window that opens it, its sections shown as a bold title line followed by
// their entries, and closed by Escape and Ctrl+W like the text windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>

#include "tests/support/gtk_test_support.h"
#include "toolkit/form.h"
#include "toolkit/list_window.h"

namespace toolkit {
namespace {

using testsupport::PressKey;
using testsupport::WaitUntil;

using Line = testsupport::ListLine;
using testsupport::ListLines;

TEST(ListWindow, ShowsEachSectionUnderItsTitleOverItsParentAndClosesWithEscapeOrCtrlW) {
  Owned<TForm> form = MakeComponent<TForm>();
  form->Show();
  ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(form->Handle()); }));
  TListWindow list("Raccourcis clavier", "Touches", "Action", 420, 300);
  const std::vector<TListSection> sections = {{"Fichier", {{"Ctrl+O", "Ouvrir un fichier…"}}},
                                              {"Lecture", {{"Space", "Lecture/Pause"}, {"Left", "Reculer de 1 s"}}}};
  for (const auto& [what, keyval, state] : {std::tuple{"Escape", guint{GDK_Escape}, guint{0}},
                                            std::tuple{"Ctrl+W", guint{GDK_w}, guint{GDK_CONTROL_MASK}}}) {
    SCOPED_TRACE(what);
    list.Open(form->Handle(), sections);
    ASSERT_TRUE(list.IsOpen());
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(list.Window())), GTK_WINDOW(form->Handle()));
    EXPECT_FALSE(gtk_window_get_modal(GTK_WINDOW(list.Window())));
    EXPECT_EQ(ListLines(list.ListView()), (std::vector<Line>{{"Fichier", "", true},
                                                             {"Ctrl+O", "Ouvrir un fichier…", false},
                                                             {"Lecture", "", true},
                                                             {"Space", "Lecture/Pause", false},
                                                             {"Left", "Reculer de 1 s", false}}));
    // Opened again, the same window comes to the front.
    GtkWidget* window = list.Window();
    list.Open(form->Handle(), sections);
    EXPECT_EQ(list.Window(), window);
    ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_REALIZED(window); }));
    PressKey(window, keyval, state);
    EXPECT_FALSE(list.IsOpen());
  }
}

}  // namespace
}  // namespace toolkit
