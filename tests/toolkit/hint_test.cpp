// A control's hint is its GTK tooltip, whether it was given before the widget existed or after, and
// it leaves the caption alone.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/gtk_test_support.h"
#include "toolkit/button.h"
#include "toolkit/form.h"

namespace toolkit {
namespace {

std::string Tooltip(GtkWidget* widget) {
  gchar* text = gtk_widget_get_tooltip_text(widget);
  std::string result = text ? text : "<none>";
  g_free(text);
  return result;
}

TEST(Hint, IsTheTooltipOfTheWidgetMadeBeforeOrAfterAndKeepsTheCaption) {
  Owned<TForm> form = MakeComponent<TForm>();
  TButton* button = form->Make<TButton>();
  button->SetParent(form.get());
  button->SetCaption("Play/Pause");
  button->SetHint("Lecture/Pause (Space)");
  ASSERT_FALSE(button->HandleAllocated());
  form->Show();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return GTK_WIDGET_MAPPED(form->Handle()); }));
  EXPECT_EQ(Tooltip(button->Handle()), "Lecture/Pause (Space)");
  EXPECT_EQ(gtk_button_get_label(GTK_BUTTON(button->Handle())), std::string("Play/Pause"));
  button->SetHint("Lecture/Pause (Espace)");
  EXPECT_EQ(Tooltip(button->Handle()), "Lecture/Pause (Espace)");
  button->SetHint("");
  EXPECT_EQ(Tooltip(button->Handle()), "<none>");
  EXPECT_FALSE(gtk_widget_get_has_tooltip(button->Handle()));
}

}  // namespace
}  // namespace toolkit
