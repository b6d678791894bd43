// The application's exception handling: an error thrown by a handler that GTK or GLib called (a
// button click, a timer tick) never crosses the callback. It reaches OnException when assigned; else a
// modal error dialog shows the message, which also goes to standard error. The loop goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/gtk_test_support.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/timer.h"

namespace toolkit {
namespace {

using testsupport::WaitUntil;

struct Reported {
  std::vector<std::string> Messages;
  std::vector<TObject*> Senders;
};

// A shown form with one button whose click handler throws.
struct ClickWindow {
  TForm* Form;
  TButton* Button;
  int Clicks = 0;
  explicit ClickWindow(TApplication& app) {
    Form = app.CreateForm<TForm>();
    Form->SetBounds(0, 0, 200, 80);
    Button = Form->Make<TButton>();
    Button->SetBounds(10, 10, 120, 30);
    Button->SetCaption("Ouvrir");
    Button->SetParent(Form);
    Form->Show();
    EXPECT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(Button->Handle()); }));
  }
  void ClickWidget() { gtk_button_clicked(GTK_BUTTON(Button->Handle())); }
};

TEST(Application, ErrorInAClickHandlerReachesOnExceptionAndClicksGoOn) {
  TApplication app;
  ASSERT_EQ(Application(), &app);
  Reported reported;
  app.OnException = [&](TObject* sender, const std::exception& e) {
    reported.Senders.push_back(sender);
    reported.Messages.push_back(e.what());
  };
  ClickWindow w(app);
  w.Button->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, w.Button);
    if (++w.Clicks == 1) throw Exception("mplayer not found");
    if (w.Clicks == 2) throw 42;  // not even an exception class
  };
  w.ClickWidget();
  ASSERT_EQ(reported.Messages, std::vector<std::string>{"mplayer not found"});
  EXPECT_EQ(reported.Senders[0], &app);
  w.ClickWidget();
  ASSERT_EQ(reported.Messages.size(), 2u);
  EXPECT_FALSE(reported.Messages[1].empty());
  w.ClickWidget();
  EXPECT_EQ(w.Clicks, 3);
  EXPECT_EQ(reported.Messages.size(), 2u);
}

TEST(Application, ErrorInATimerTickReachesOnExceptionAndTheTimerTicksOn) {
  TApplication app;
  Reported reported;
  app.OnException = [&](TObject*, const std::exception& e) { reported.Messages.push_back(e.what()); };
  TForm* form = app.CreateForm<TForm>();
  auto* timer = form->Make<TTimer>();
  timer->SetInterval(10);
  int ticks = 0;
  timer->OnTimer = [&](TObject*) {
    if (++ticks == 1) throw Exception("tick failed");
  };
  ASSERT_TRUE(WaitUntil([&] { return ticks >= 3; }));
  EXPECT_EQ(reported.Messages, std::vector<std::string>{"tick failed"});
}

// Inside the application's own loop: a failing tick is reported, the loop goes on, and closing the
// main form (as the window manager asks) ends Run.
TEST(Application, RunGoesOnAfterAnErrorAndEndsWhenTheMainFormCloses) {
  TApplication app;
  Reported reported;
  app.OnException = [&](TObject*, const std::exception& e) { reported.Messages.push_back(e.what()); };
  TForm* form = app.CreateForm<TForm>();
  TForm* second = app.CreateForm<TForm>();
  EXPECT_EQ(app.MainForm(), form);
  EXPECT_NE(app.MainForm(), second);
  form->SetBounds(0, 0, 200, 80);
  int closes = 0;
  form->OnClose = [&](TObject*) { ++closes; };
  auto* timer = form->Make<TTimer>();
  timer->SetInterval(10);
  int ticks = 0;
  timer->OnTimer = [&](TObject*) {
    ++ticks;
    if (ticks == 1) throw Exception("first tick");
    if (ticks == 2) {
      // What the window manager's close button sends.
      GdkEvent* event = gdk_event_new(GDK_DELETE);
      event->any.window = GDK_WINDOW(g_object_ref(form->Handle()->window));
      event->any.send_event = TRUE;
      gtk_main_do_event(event);
      gdk_event_free(event);
    }
  };
  app.Run();
  EXPECT_GE(ticks, 2);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(app.Terminated());
  EXPECT_FALSE(form->Showing());
  EXPECT_FALSE(GTK_WIDGET_VISIBLE(form->Handle()));
  EXPECT_EQ(reported.Messages, std::vector<std::string>{"first tick"});
}

// A form class that binds its creation handler in its constructor, as a stored layout does.
class TCaptionForm : public TForm {
 public:
  explicit TCaptionForm(TComponent* owner) : TForm(owner) {
    SetCaption("Form1");
    OnCreate = [this](TObject* sender) {
      EXPECT_EQ(sender, this);
      ++Creates;
      SetCaption("Vidmora - Quillmarsh - Juillet 2017");
    };
  }
  int Creates = 0;
};

TEST(Application, CreateFormRunsOnCreateOnceAndTheCaptionIsTheWindowTitle) {
  TApplication app;
  auto* form = app.CreateForm<TCaptionForm>();
  EXPECT_EQ(app.MainForm(), form);
  EXPECT_EQ(form->Owner(), &app);
  EXPECT_EQ(form->Creates, 1);
  form->AfterConstruction();
  EXPECT_EQ(form->Creates, 1);
  EXPECT_FALSE(form->HandleAllocated());  // nothing native before it is shown
  form->SetBounds(0, 0, 300, 100);
  form->Show();
  EXPECT_TRUE(form->Showing());
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(form->Handle())), "Vidmora - Quillmarsh - Juillet 2017");
  form->SetCaption("/tmp/clip.avi");
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(form->Handle())), "/tmp/clip.avi");
  ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(form->Handle()); }));
}

std::vector<GtkWidget*> ShownMessageDialogs() {
  std::vector<GtkWidget*> dialogs;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* l = toplevels; l; l = l->next)
    if (GTK_IS_MESSAGE_DIALOG(l->data) && GTK_WIDGET_VISIBLE(l->data)) dialogs.push_back(GTK_WIDGET(l->data));
  g_list_free(toplevels);
  return dialogs;
}

// What the default handling's dialog showed, read and closed from a timeout while it runs modally.
struct DialogCloser {
  std::string Text;
  GtkMessageType Type = GTK_MESSAGE_OTHER;
  bool Modal = false;
  int Found = 0;
  guint Source = 0;

  DialogCloser() {
    Source = g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
          auto* self = static_cast<DialogCloser*>(data);
          std::vector<GtkWidget*> dialogs = ShownMessageDialogs();
          if (dialogs.empty()) return G_SOURCE_CONTINUE;
          GtkWidget* dialog = dialogs.front();
          ++self->Found;
          gchar* text = nullptr;
          g_object_get(dialog, "text", &text, "message-type", &self->Type, nullptr);
          self->Text = text ? text : "";
          g_free(text);
          self->Modal = gtk_window_get_modal(GTK_WINDOW(dialog));
          gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
          return G_SOURCE_CONTINUE;
        },
        this);
  }
  ~DialogCloser() { g_source_remove(Source); }
  DialogCloser(const DialogCloser&) = delete;
  DialogCloser& operator=(const DialogCloser&) = delete;
};

TEST(Application, WithoutOnExceptionAModalErrorDialogShowsTheMessageAndStandardErrorGetsIt) {
  TApplication app;
  ClickWindow w(app);
  w.Button->OnClick = [&](TObject*) {
    ++w.Clicks;
    throw Exception("mplayer not found");
  };
  DialogCloser closer;
  testing::internal::CaptureStderr();
  w.ClickWidget();  // returns once the dialog was answered
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(w.Clicks, 1);
  EXPECT_EQ(closer.Found, 1);
  EXPECT_EQ(closer.Text, "mplayer not found");
  EXPECT_EQ(closer.Type, GTK_MESSAGE_ERROR);
  EXPECT_TRUE(closer.Modal);
  EXPECT_NE(err.find("mplayer not found"), std::string::npos) << err;
  EXPECT_TRUE(ShownMessageDialogs().empty());

  // The window still works: the next error gets its own dialog.
  testing::internal::CaptureStderr();
  w.ClickWidget();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(w.Clicks, 2);
  EXPECT_EQ(closer.Found, 2);
}

TEST(Application, WithoutAnApplicationACallbackErrorGoesToStandardError) {
  ASSERT_EQ(Application(), nullptr);
  testing::internal::CaptureStderr();
  GuardCallback([] { throw Exception("no application here"); });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no application here"), std::string::npos) << err;
  EXPECT_TRUE(ShownMessageDialogs().empty());
}

}  // namespace
}  // namespace toolkit
