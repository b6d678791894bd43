// The main window as the program makes it, for tests on a real display: the application, the window it
// creates (FormCreate has run), and every error that reaches the application collected instead of
// shown in a dialog. The window goes with this object, before anything declared ahead of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/window/main_form.h"
#include "toolkit/application.h"

namespace testsupport {

class WindowUnderTest {
 public:
  WindowUnderTest();
  ~WindowUnderTest();
  WindowUnderTest(const WindowUnderTest&) = delete;
  WindowUnderTest& operator=(const WindowUnderTest&) = delete;

  toolkit::TApplication& Application() { return *application_; }
  app::TForm1& Form() const { return *form_; }
  player::TMPlayerControl& Player() const { return *form_->MPlayerControl1; }

  // Shows the window and waits until the player view has an X window of its own, which is what
  // MPlayer is handed to draw into.
  ::testing::AssertionResult ShowAndWaitForPlayerView();

  // Destroys the application and the window with it, as at the end of the program; what goes wrong on
  // the way is still collected.
  void DestroyWindow();

  // The messages of the exceptions that reached the application, oldest first.
  std::vector<std::string> Errors;

 private:
  std::optional<toolkit::TApplication> application_;
  app::TForm1* form_ = nullptr;  // owned by the application
};

}  // namespace testsupport
