/*
 * Builds the application with its main form for a test, collecting the message of each exception
 * reaching the application in Errors, and destroys both in the order that keeps the form pointer
 * from outliving its owner.
 */
#include "tests/app/window_fixture.h"

#include <gtk/gtk.h>

#include "tests/support/wait.h"

namespace testsupport {

WindowUnderTest::WindowUnderTest() : application_(std::in_place) {
  application_->OnException = [this](toolkit::TObject*, const std::exception& e) { Errors.push_back(e.what()); };
  // The first form created is the application's main form; CreateForm runs its FormCreate.
  form_ = application_->CreateForm<app::TForm1>();
}

WindowUnderTest::~WindowUnderTest() { DestroyWindow(); }

void WindowUnderTest::DestroyWindow() {
  // Cleared before the application is reset, since the application owns the form and would leave
  // this pointer dangling.
  form_ = nullptr;
  application_.reset();
}

::testing::AssertionResult WindowUnderTest::ShowAndWaitForPlayerView() {
  form_->Show();
  GtkWidget* view = Player().Handle();
  if (WaitUntil([&] { return GTK_WIDGET_REALIZED(view) && view->window != nullptr; }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the player view never got an X window";
}

}  // namespace testsupport
