// The message bar in a real window: a message with a button of its own shows it beside the close
// button, with room left for both; a click runs the action and leaves the bar alone; the next message
// without an action takes the button away; the close button hides the bar and says so.
#include "toolkit/message_bar.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gtk_test_support.h"
#include "toolkit/form.h"

namespace toolkit {
namespace {

using testsupport::WaitUntil;

// The labels of the bar's buttons that are shown, from left to right once the bar is laid out.
std::vector<std::string> ShownButtons(TMessageBar& bar) {
  std::vector<std::pair<int, std::string>> shown;
  GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_info_bar_get_action_area(GTK_INFO_BAR(bar.Handle()))));
  for (GList* c = children; c; c = c->next) {
    GtkWidget* button = GTK_WIDGET(c->data);
    if (gtk_widget_get_visible(button))
      shown.emplace_back(button->allocation.x, gtk_button_get_label(GTK_BUTTON(button)));
  }
  g_list_free(children);
  std::sort(shown.begin(), shown.end());
  std::vector<std::string> labels;
  for (auto& [x, label] : shown) labels.push_back(label);
  return labels;
}

TEST(MessageBar, AnActionButtonComesAndGoesWithItsMessage) {
  Owned<TForm> form = MakeComponent<TForm>();
  form->SetBounds(0, 0, 420, 200);
  TMessageBar* bar = form->Make<TMessageBar>();
  bar->SetParent(form.get());
  bar->SetBounds(0, 0, 420, 40);
  bar->SetAlign(TAlign::alTop);
  int closes = 0;
  bar->OnClose = [&](TObject*) { ++closes; };
  form->Show();

  int runs = 0;
  bar->ShowMessage("Reprise à 00:41:01", TMessageKind::Info, {"Depuis le début", [&] { ++runs; }});
  EXPECT_EQ(bar->ActionCaption(), "Depuis le début");
  // Laid out: the button left of the close button, and the text, both buttons and the bar's padding
  // within the bar's width.
  GtkWidget* area = gtk_info_bar_get_action_area(GTK_INFO_BAR(bar->Handle()));
  ASSERT_TRUE(WaitUntil([&] {
    return GTK_WIDGET_MAPPED(bar->Handle()) &&
           ShownButtons(*bar) == std::vector<std::string>{"Depuis le début", GTK_STOCK_CLOSE} &&
           area->allocation.x >= 0 && area->allocation.width > 1;
  }));
  GtkWidget* content = gtk_info_bar_get_content_area(GTK_INFO_BAR(bar->Handle()));
  EXPECT_LE(content->allocation.x + content->allocation.width, area->allocation.x);
  EXPECT_LE(area->allocation.x + area->allocation.width, bar->Width());

  gtk_info_bar_response(GTK_INFO_BAR(bar->Handle()), 1);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(closes, 0);

  // The next message has no action: no button, and the old action is gone with it.
  bar->ShowMessage("Impossible de lire « a.avi » : le fichier est vide.");
  EXPECT_EQ(bar->ActionCaption(), "");
  EXPECT_TRUE(WaitUntil([&] { return ShownButtons(*bar) == std::vector<std::string>{GTK_STOCK_CLOSE}; }));
  bar->RunAction();
  EXPECT_EQ(runs, 1);

  gtk_info_bar_response(GTK_INFO_BAR(bar->Handle()), GTK_RESPONSE_CLOSE);
  EXPECT_FALSE(bar->Visible());
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace toolkit
