#include "app/window/program_window.h"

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
}

void ProgramWindow::PlayFiles(std::vector<std::string> files) {
  // The player needs the window on screen.
  form_.Show();
  toolkit::GuardCallback([&] { form_.Playback().PlayFiles(std::move(files)); });
}

}  // namespace app
