// The main window as the program starts it, for app/main.cpp and for anything that must measure or
// drive the very program users run: the window with its parts, the screenshot folder in use, what was
// remembered from the last run applied before the window is first shown, the window's place on the
// session bus (a remote control for the desktop) once the bus answers, and the screen kept awake while a
// picture plays.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window/idle_inhibitor.h"
#include "app/window/list_keeper.h"
#include "app/window/main_form.h"
#include "app/window/mpris_service.h"
#include "app/window/session_bus.h"
#include "app/window/session_memory.h"
#include "toolkit/application.h"

namespace app {

class ProgramWindow {
 public:
  // Creates the main form in `application` (which must be initialised) and prepares it; the user's
  // own folders and stored files are used.
  explicit ProgramWindow(toolkit::TApplication& application);
  ~ProgramWindow();
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  TForm1& Form() { return form_; }
  // Shows the window and plays `files` one after another; a failure to start is reported as
  // "Ouvrir" reports it (through the application's error handling), not thrown.
  void PlayFiles(std::vector<std::string> files);
  // Takes the list kept when a window last closed as the window's list, not playing it (a start
  // without files).
  void ShowKeptList();
  // Files a later start of the program handed over: they replace the list as a drop does, or go at its
  // end (`enqueue`); the window comes forward either way.
  void TakeHandedOver(std::vector<std::string> files, bool enqueue);

  // The signal (SIGINT, SIGTERM or SIGHUP) that closed the window, 0 when none did. Such a signal
  // closes the window as its close button does: what is remembered is saved and the player is ended.
  // The player runs in a process group of its own, which a terminal's Ctrl+C or hangup does not reach.
  // A second one while the window closes ends the program at once.
  int ClosingSignal() const { return closing_signal_; }

 private:
  struct SignalWatch {
    ProgramWindow* Window = nullptr;
    int Number = 0;
    unsigned Source = 0;
  };
  static int OnClosingSignal(void* watch);

  TForm1& form_;  // owned by the application
  std::optional<SessionMemory> memory_;
  std::optional<ListKeeper> kept_list_;
  // The bus goes after what speaks on it.
  std::optional<SessionBus> bus_;
  std::unique_ptr<MprisService> mpris_;
  std::unique_ptr<IdleInhibitor> idle_inhibitor_;
  std::array<SignalWatch, 3> signal_watches_;
  int closing_signal_ = 0;
};

}  // namespace app
