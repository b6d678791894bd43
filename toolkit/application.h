// The application object: initialises GTK, owns the forms, runs the main loop until the main form
// closes, and handles every exception that reaches the loop: by default the message is shown in a
// modal error dialog and written to standard error, and the loop goes on.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/component.h"

namespace toolkit {

class TForm;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Connects to the display; throws Exception when there is none.
  void Initialize();

  // Creates a form owned by the application; the first one becomes the main form.
  template <class T, class... Args>
  T* CreateForm(Args&&... args) {
    T* form = Make<T>(std::forward<Args>(args)...);
    FormCreated(form);
    return form;
  }
  TForm* MainForm() const { return main_form_; }

  // Shows the main form and processes events until it is closed or Terminate is called.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Replaces the default handling (tests use it to see errors without a dialog).
  std::function<void(TObject* Sender, const std::exception& E)> OnException;
  void HandleException(const std::exception_ptr& error) noexcept;
  // The default handling: modal error dialog plus a line on standard error.
  void ShowException(const std::string& message);

 private:
  void FormCreated(TForm* form);
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
  bool running_ = false;
};

// The application of this process while one exists, else null.
TApplication* Application();

// Runs `body` and hands anything it throws to the application's exception handling (or to standard
// error when there is no application), so no exception crosses a GTK or GLib callback.
void HandleCallbackException(const std::exception_ptr& error) noexcept;

template <class F>
void GuardCallback(F&& body) noexcept {
  try {
    body();
  } catch (...) {
    HandleCallbackException(std::current_exception());
  }
}

}  // namespace toolkit
