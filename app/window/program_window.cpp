#include "app/window/program_window.h"

#include <glib-unix.h>
#include <glib.h>
#include <gtk/gtk.h>

#include <csignal>
#include <utility>

#include "app/storage/screenshot_folder.h"
#include "app/window/playback_coordinator.h"

namespace app {

ProgramWindow::ProgramWindow(toolkit::TApplication& application)
    // The first form created becomes the main form; CreateForm runs its FormCreate.
    : form_(*application.CreateForm<TForm1>()) {
  // Screenshots go where the user keeps pictures; MPlayer writes them into the working directory it
  // inherits, so that directory changes here, after the command line's relative names were made
  // absolute and before any player starts.
  form_.Playback().UseScreenshotFolder(PrepareUserScreenshotFolder());
  // What was remembered from the last run, applied before the window is first shown.
  memory_.emplace(form_, DefaultMemoryFiles());
  // The list in effect when the window closes is kept for the next start without files.
  kept_list_.emplace(form_.Playback(), DefaultKeptListFile());
  // The session bus, when the session has one: the window serves as a media player there once the bus
  // answers, and the program does not wait for it.
  bus_.emplace(SessionBus::SessionAddress());
  mpris_ = std::make_unique<MprisService>(form_.View(), form_.Playback(), form_.Everyday(), form_.Features(),
                                          form_.Volume());
  mpris_->Serve(*bus_);
  idle_inhibitor_ = std::make_unique<IdleInhibitor>(form_.View(), form_.Playback());
  idle_inhibitor_->Serve(*bus_);
  const int closing[] = {SIGINT, SIGTERM, SIGHUP};
  for (std::size_t i = 0; i < signal_watches_.size(); ++i) {
    SignalWatch& watch = signal_watches_[i];
    watch.Window = this;
    watch.Number = closing[i];
    // A signal the program was started ignoring (nohup, a background job without job control) stays so.
    struct sigaction inherited {};
    if (sigaction(watch.Number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    watch.Source = g_unix_signal_add(watch.Number, &ProgramWindow::OnClosingSignal, &watch);
  }
}

ProgramWindow::~ProgramWindow() {
  for (const SignalWatch& watch : signal_watches_)
    if (watch.Source != 0) g_source_remove(watch.Source);
}

int ProgramWindow::OnClosingSignal(void* data) {
  auto& watch = *static_cast<SignalWatch*>(data);
  ProgramWindow& window = *watch.Window;
  if (window.closing_signal_ != 0) {
    // Asked again while closing (a dialog still open keeps the loop going): the program ends at once.
    std::signal(watch.Number, SIG_DFL);
    std::raise(watch.Number);
    return G_SOURCE_REMOVE;
  }
  window.closing_signal_ = watch.Number;
  toolkit::GuardCallback([&] { window.form_.Close(); });
  return G_SOURCE_CONTINUE;
}

void ProgramWindow::PlayFiles(std::vector<std::string> files) {
  // The player needs the window on screen.
  form_.Show();
  toolkit::GuardCallback([&] { form_.Playback().PlayFiles(std::move(files)); });
}

void ProgramWindow::ShowKeptList() {
  // Nothing plays: the window shows as the application runs, as it does without a list.
  toolkit::GuardCallback([&] { kept_list_->ShowKeptList(); });
}

void ProgramWindow::TakeHandedOver(std::vector<std::string> files, bool enqueue) {
  form_.Show();
  gtk_window_present(GTK_WINDOW(form_.Handle()));
  if (files.empty()) return;
  toolkit::GuardCallback([&] {
    if (enqueue)
      form_.Playback().Enqueue(std::move(files));
    else
      form_.Playback().PlayFiles(std::move(files));
  });
}

}  // namespace app
