// Start-up: the application object, the one main window, and the loop that runs until the window is
// closed. The program takes no command-line arguments; a media file is chosen in the open dialog.
#include <cstdio>

#include <chrono>

#include "app/main_form.h"
#include "app/session_memory.h"
#include "toolkit/application.h"
#include "toolkit/child_reaper.h"

namespace {
// Long enough for a player that ignores "quit" to be terminated, then killed.
constexpr std::chrono::seconds kPlayerEndLimit{6};
}  // namespace

int main() {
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
    // What was remembered from the last run, applied before the window is first shown.
    app::SessionMemory memory(*form, app::DefaultMemoryFiles());
    application.Run();
    // Leaving this block destroys the application and with it the window, whose player view stops
    // a running player.
  }
  // The player stopped on the way out gets its time to end, so that none outlives the program.
  toolkit::FinishAdoptedChildren(kPlayerEndLimit);
  return 0;
}
