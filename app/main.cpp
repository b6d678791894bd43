// Start-up: the command line, the application object, the one main window, and the loop that runs
// until the window is closed. Files named on the command line play one after another; while a window
// of this user is open on the display, they go to it instead and the start ends.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>

#include "app/logic/command_line_options.h"
#include "app/logic/working_directory.h"
#include "app/window/program_window.h"
#include "app/window/single_window.h"
#include "toolkit/application.h"
#include "toolkit/process/child_reaper.h"
#include "toolkit/toolkit_options.h"

namespace {
// Long enough for a player that ignores "quit" to be terminated, then killed.
constexpr std::chrono::seconds kPlayerEndLimit{6};
}  // namespace

int main(int argc, char** argv) {
  // GTK's options first, so that what is left is the program's own; no display is needed yet.
  const app::CommandLineRequest request =
      app::ParseCommandLine(toolkit::TakeToolkitOptions(argc, argv), app::WorkingDirectory());
  switch (request.What) {
    case app::CommandLineRequest::Kind::Help: std::fputs(app::UsageText().c_str(), stdout); return 0;
    case app::CommandLineRequest::Kind::Version: std::fputs(app::VersionText().c_str(), stdout); return 0;
    case app::CommandLineRequest::Kind::Error:
      std::fprintf(stderr, "%s\n", request.Message.c_str());
      return app::kExitUsageError;
    case app::CommandLineRequest::Kind::Run: break;
  }
  int closing_signal = 0;
  {
    toolkit::TApplication application;
    try {
      application.Initialize();
    } catch (const toolkit::Exception& e) {
      // No display: nothing can be shown, so say why instead of aborting.
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    // A window open on this display takes the files (unless the start asks for a window of its own).
    std::optional<app::SingleWindow> single;
    if (!request.NewWindow) {
      single.emplace();
      if (single->WindowOpenElsewhere()) return single->HandOver(request.Files, request.Enqueue);
    }
    app::ProgramWindow window(application);
    if (single) single->Serve(window);
    // Added to the list of a new window, the files are its list; without files, the list kept from the
    // last window is shown, not played.
    if (!request.Files.empty())
      window.PlayFiles(request.Files);
    else
      window.ShowKeptList();
    application.Run();
    // The window is closed: a later start opens its own from now on, not one that is ending.
    single.reset();
    closing_signal = window.ClosingSignal();
    // Leaving this block destroys the application and with it the window, whose player view stops
    // a running player.
  }
  // The player stopped on the way out gets its time to end, so that none outlives the program.
  toolkit::FinishAdoptedChildren(kPlayerEndLimit);
  // Closed by a signal: the program ends by it too, once everything is in order, so that the shell
  // that sent it (Ctrl+C) sees it obeyed.
  if (closing_signal != 0) {
    std::signal(closing_signal, SIG_DFL);
    std::raise(closing_signal);
  }
  return 0;
}
