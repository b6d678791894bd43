// Text that is not UTF-8 (a file name in Latin-1, a player's odd bytes) reaching the toolkit's text
// widgets: each shows it with U+FFFD in place of the bad bytes, instead of refusing it with a critical
// warning and staying empty.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "tests/support/gtk_test_support.h"
#include "tests/support/stderr_capture.h"
#include "toolkit/form.h"
#include "toolkit/message_bar.h"
#include "toolkit/text_window.h"

namespace toolkit {
namespace {

using testsupport::WaitUntil;

const std::string kLatin1 = "Fichier : /v/caf\xe9.avi";
const std::string kShown = "Fichier : /v/caf\uFFFD.avi";

TEST(ShownText, TextWindowMessageBarAndTitleShowBadBytesAsReplacementCharacters) {
  testsupport::StderrCapture errors;
  Owned<TForm> form = MakeComponent<TForm>();
  form->SetBounds(0, 0, 400, 200);
  TMessageBar* bar = form->Make<TMessageBar>();
  bar->SetParent(form.get());
  bar->SetBounds(0, 0, 400, 40);
  form->SetCaption(kLatin1);
  form->Show();
  ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(form->Handle()); }));
  EXPECT_EQ(gtk_window_get_title(GTK_WINDOW(form->Handle())), kShown);

  bar->ShowMessage(kLatin1);
  EXPECT_EQ(bar->Text(), kShown);

  TTextWindow window("texte", 300, 100, true);
  window.Open(form->Handle());
  window.SetText(kLatin1 + "\n");
  window.AppendText("ID_VIDEO_CODEC=\xff\xfe\n");
  EXPECT_EQ(window.Text(), kShown + "\nID_VIDEO_CODEC=\uFFFD\uFFFD\n");
  window.Close();
  form.reset();
  errors.Release();
  EXPECT_EQ(errors.Text().find("CRITICAL"), std::string::npos) << errors.Text();
  EXPECT_EQ(errors.Text().find("WARNING"), std::string::npos) << errors.Text();
}

}  // namespace
}  // namespace toolkit
