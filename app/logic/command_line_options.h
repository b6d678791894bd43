// What the program is asked to do by its command line (after GTK has taken its own options): run
// with a list of media files (in the window already open, or in a new one), print the usage or the
// version, or refuse an unknown option. Pure.
#pragma once

#include <string>
#include <vector>

namespace app {

struct CommandLineRequest {
  enum class Kind { Run, Help, Version, Error };
  Kind What = Kind::Run;
  // Run: the media files in the given order, each an absolute name.
  std::vector<std::string> Files;
  // Run: the files go at the end of the list of the window that runs on the display ("--enqueue");
  // a window of its own, whatever runs ("--new-window").
  bool Enqueue = false;
  bool NewWindow = false;
  // Error: the one line to write on standard error (without its line feed).
  std::string Message;
};

// `arguments` are the words after the program's name; `workingDirectory` is the absolute directory
// relative names are resolved against. Options come before "--"; the first of "--help" ("-h"),
// "--version" or an unknown option decides. After "--" every word is a file, even one beginning
// with "-".
CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments, const std::string& workingDirectory);

// The words that hand `files` over to the window already open: the options first, then every file
// after "--", as ParseCommandLine reads them back.
std::vector<std::string> HandOverArguments(const std::vector<std::string>& files, bool enqueue);

// What "--help" prints: the usage, the options and the keys of the window.
std::string UsageText();
// What "--version" prints.
std::string VersionText();

// The exit statuses of the requests that end the program without a window.
inline constexpr int kExitUsageError = 2;

}  // namespace app
