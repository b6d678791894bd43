/*
 * Keeps the process's one application object, runs the GTK main loop and reports exceptions that
 * escape callbacks. The first TApplication constructed becomes the current one and the first form
 * created becomes the main form, which Run shows before looping until Terminate sets the flag.
 * Errors go to OnException when it is set; otherwise they are printed to stderr and shown in a
 * modal dialog.
 */
#include "toolkit/application.h"

#include <cstdio>

#include <gtk/gtk.h>

#include "toolkit/form.h"

namespace toolkit {

namespace {
// The one application object of the process, as the rest of the toolkit reaches it from callbacks.
TApplication* current_application = nullptr;

// Rethrows only to read the message; anything not derived from std::exception reads "Unknown
// error".
std::string MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}
}  // namespace

TApplication* Application() { return current_application; }

TApplication::TApplication() : TComponent(nullptr) {
  // Only the first application constructed registers; a later one is not reachable through
  // Application().
  if (!current_application) current_application = this;
}

TApplication::~TApplication() {
  // Forms go while the application is still reachable from their handlers.
  Destroying();
  DestroyComponents();
  if (current_application == this) current_application = nullptr;
}

void TApplication::Initialize() {
  if (!gtk_init_check(nullptr, nullptr)) throw Exception("cannot open the X display");
}

void TApplication::FormCreated(TForm* form) {
  // Later forms never replace the first one as main form.
  if (!main_form_) main_form_ = form;
  form->AfterConstruction();
}

void TApplication::Run() {
  if (!main_form_) return;
  // Reset so Run works again after an earlier Terminate.
  terminated_ = false;
  running_ = true;
  main_form_->Show();
  while (!terminated_) gtk_main_iteration_do(TRUE);
  running_ = false;
}

void TApplication::Terminate() {
  terminated_ = true;
  // Wake the loop if it waits for an event.
  g_main_context_wakeup(nullptr);
}

void TApplication::HandleException(const std::exception_ptr& error) noexcept {
  try {
    if (OnException) {
      // A non-std exception reaches OnException as an Exception reading "Unknown error"; anything
      // thrown while handling is caught below, keeping the noexcept promise.
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        OnException(this, e);
      } catch (...) {
        Exception unknown("Unknown error");
        OnException(this, unknown);
      }
      return;
    }
    ShowException(MessageOf(error));
  } catch (...) {
    std::fputs("error while handling an error\n", stderr);
  }
}

void TApplication::ShowException(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  GtkWindow* parent = nullptr;
  if (main_form_ && main_form_->HandleAllocated()) parent = GTK_WINDOW(main_form_->Handle());
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Error");
  // Blocks in a nested loop until the dialog is answered or closed.
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

// With no application, the message only goes to stderr.
void HandleCallbackException(const std::exception_ptr& error) noexcept {
  if (current_application) {
    current_application->HandleException(error);
    return;
  }
  std::fprintf(stderr, "%s\n", MessageOf(error).c_str());
}

}  // namespace toolkit
