// The text window: made transient for the window that opens it and centred on it, and closed by Escape
// and Ctrl+W as by its close button, while other keys reach the text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>

#include "tests/support/gtk_test_support.h"
#include "toolkit/form.h"
#include "toolkit/text_window.h"

namespace toolkit {
namespace {

using testsupport::PressKey;
using testsupport::WaitUntil;

struct Opener {
  Owned<TForm> Form = MakeComponent<TForm>();
  Opener() {
    Form->SetBounds(360, 119, 600, 300);
    Form->Show();
    EXPECT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(Form->Handle()); }));
  }
  GtkWidget* Parent() { return Form->Handle(); }
};

TEST(TextWindow, OpensTransientForItsParentAndCentredOnIt) {
  Opener opener;
  TTextWindow text("Lecture en cours", 420, 200, false);
  text.Open(opener.Parent());
  ASSERT_TRUE(text.IsOpen());
  GtkWindow* window = GTK_WINDOW(text.Window());
  EXPECT_EQ(gtk_window_get_transient_for(window), GTK_WINDOW(opener.Parent()));
  EXPECT_TRUE(gtk_window_get_destroy_with_parent(window));
  ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(text.Window()); }));
  // Where the windows are on the screen: the text window's middle over the parent's, not in a corner.
  int px = 0, py = 0, x = 0, y = 0;
  ASSERT_TRUE(WaitUntil([&] {
    gdk_window_get_origin(opener.Parent()->window, &px, &py);
    gdk_window_get_origin(text.Window()->window, &x, &y);
    return px == 360 && py == 119 && (x != 0 || y != 0);
  })) << px
      << "," << py << " " << x << "," << y;
  const GtkAllocation& size = text.Window()->allocation;
  EXPECT_LE(std::abs((x + size.width / 2) - (360 + 300)), 2) << x << " width " << size.width;
  EXPECT_LE(std::abs((y + size.height / 2) - (119 + 150)), 2) << y << " height " << size.height;
}

TEST(TextWindow, EscapeAndCtrlWCloseItOtherKeysReachTheText) {
  Opener opener;
  TTextWindow text("Journal de MPlayer", 640, 360, true);
  struct Case {
    const char* what;
    guint keyval;
    guint state;
    bool closes;
  };
  const std::vector<Case> cases = {
      {"Escape", GDK_Escape, 0, true},
      {"Ctrl+W", GDK_w, GDK_CONTROL_MASK, true},
      {"Ctrl+W with Caps Lock", GDK_W, GDK_CONTROL_MASK | GDK_LOCK_MASK, true},
      {"Escape with Num Lock", GDK_Escape, GDK_MOD2_MASK, true},
      {"W alone", GDK_w, 0, false},
      {"Ctrl+Shift+W", GDK_W, GDK_CONTROL_MASK | GDK_SHIFT_MASK, false},
      {"Alt+Escape", GDK_Escape, GDK_MOD1_MASK, false},
      {"Ctrl+Q", GDK_q, GDK_CONTROL_MASK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    text.Open(opener.Parent());
    text.SetText("une ligne\n");
    ASSERT_TRUE(text.IsOpen());
    ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_REALIZED(text.Window()); }));
    GtkWidget* window = text.Window();
    PressKey(window, c.keyval, c.state);
    EXPECT_EQ(text.IsOpen(), !c.closes);
    EXPECT_EQ(text.Window() == nullptr, c.closes);
    if (!c.closes) {
      EXPECT_EQ(text.Text(), "une ligne\n");  // the text is read-only: the key typed nothing
      text.Close();
    }
  }
  // A key that is not for closing still reaches the text view: Ctrl+A selects all of it.
  text.Open(opener.Parent());
  text.SetText("tout le texte");
  ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_REALIZED(text.Window()); }));
  gtk_widget_grab_focus(text.TextView());
  PressKey(text.Window(), GDK_a, GDK_CONTROL_MASK);
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(text.TextView()));
  GtkTextIter start, end;
  ASSERT_TRUE(gtk_text_buffer_get_selection_bounds(buffer, &start, &end));
  EXPECT_EQ(gtk_text_iter_get_offset(&end) - gtk_text_iter_get_offset(&start), 13);
}

}  // namespace
}  // namespace toolkit
