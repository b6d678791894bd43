// Start-up: the command line, the application object, the one main window, and the loop that runs
// until the window is closed. Files named on the command line play one after another.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include <chrono>

#include "app/command_line_options.h"
#include "app/everyday_controls.h"
#include "app/main_form.h"
#include "app/player_features.h"
#include "app/screenshot_folder.h"
#include "app/session_memory.h"
#include "toolkit/application.h"
#include "toolkit/process/child_reaper.h"
#include "toolkit/toolkit_options.h"

namespace {
// Long enough for a player that ignores "quit" to be terminated, then killed.
constexpr std::chrono::seconds kPlayerEndLimit{6};

std::string WorkingDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "/";
}
}  // namespace

int main(int argc, char** argv) {
  // GTK's options first, so that what is left is the program's own; no display is needed yet.
  const app::CommandLineRequest request =
      app::ParseCommandLine(toolkit::TakeToolkitOptions(argc, argv), WorkingDirectory());
  switch (request.What) {
    case app::CommandLineRequest::Kind::Help: std::fputs(app::UsageText().c_str(), stdout); return 0;
    case app::CommandLineRequest::Kind::Version: std::fputs(app::VersionText().c_str(), stdout); return 0;
    case app::CommandLineRequest::Kind::Error:
      std::fprintf(stderr, "%s\n", request.Message.c_str());
      return app::kExitUsageError;
    case app::CommandLineRequest::Kind::Run: break;
  }
  {
    toolkit::TApplication application;
    try {
      application.Initialize();
    } catch (const toolkit::Exception& e) {
      // No display: nothing can be shown, so say why instead of aborting.
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    // The first form created becomes the main form; CreateForm runs its FormCreate.
    app::TForm1* form = application.CreateForm<app::TForm1>();
    // Screenshots go where the user keeps pictures; MPlayer writes them into the working directory
    // it inherits, so that directory changes here, after the command line's relative names were
    // made absolute and before any player starts.
    form->Everyday().Features().UseScreenshotFolder(app::PrepareUserScreenshotFolder());
    // What was remembered from the last run, applied before the window is first shown.
    app::SessionMemory memory(*form, app::DefaultMemoryFiles());
    if (!request.Files.empty()) {
      // The player needs the window on screen; a failure to start is reported as "Ouvrir" reports it.
      form->Show();
      toolkit::GuardCallback([&] { form->Everyday().PlayFiles(request.Files); });
    }
    application.Run();
    // Leaving this block destroys the application and with it the window, whose player view stops
    // a running player.
  }
  // The player stopped on the way out gets its time to end, so that none outlives the program.
  toolkit::FinishAdoptedChildren(kPlayerEndLimit);
  return 0;
}
