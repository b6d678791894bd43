// One window per user and X display: the first start of the program registers its window on the
// session bus (a GApplication under an id of the display, app/logic/application_id.h); a later start
// hands its files to that window, which plays them (replacing its list as a drop does, or at its end
// with --enqueue) and comes forward, and the later start ends with the status the window answers.
// Without a session bus, or with --new-window, every start is its own window, as before.
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

#include "app/logic/glib_memory.h"

namespace app {

class ProgramWindow;

class SingleWindow {
 public:
  // Registers the display's window on the session bus, when the session names one. The start waits
  // for the bus's answer here, once: it must know whether a window is open before it opens one. A bus
  // that does not answer leaves the start to open its own window.
  SingleWindow();
  ~SingleWindow();
  SingleWindow(const SingleWindow&) = delete;
  SingleWindow& operator=(const SingleWindow&) = delete;

  // Another start's window is open on this display.
  bool WindowOpenElsewhere() const;
  // Hands `files` to that window and answers the exit status it gives (0 once it took them).
  int HandOver(const std::vector<std::string>& files, bool enqueue);
  // From now on, files handed over by later starts go to `window`.
  void Serve(ProgramWindow& window);

 private:
  int CommandLine(GApplication* application, GApplicationCommandLine* commandLine);

  GlibOwned<GApplication, g_object_unref> application_;
  ProgramWindow* window_ = nullptr;
};

}  // namespace app
