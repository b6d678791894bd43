/*
 * Turns the words of the command line into one request and builds the words that hand files over
 * to a window already open. ParseCommandLine walks the words once: plain words become absolute
 * file names, "--enqueue" and "--new-window" set flags, and "--help", "--version" or an unknown
 * option end the walk at once. HandOverArguments writes "--enqueue" first and every file after
 * "--", so ParseCommandLine in the receiving process reads them back unchanged. UsageText and
 * VersionText give the texts those requests print, the version coming from the build.
 */
#include "app/logic/command_line_options.h"

#include <glib.h>

#include "app/logic/glib_memory.h"
#include "app/logic/key_bindings.h"

#ifndef VIDMORA_VERSION
#error "the build gives the program's version"
#endif

namespace app {

namespace {

// An absolute name with "." and ".." folded, as the file chooser hands names over; links are kept.
std::string AbsoluteName(const std::string& name, const std::string& workingDirectory) {
  // For example "../a.mkv" in "/home/u/v" becomes "/home/u/a.mkv".
  return TakeGlibString(g_canonicalize_filename(name.c_str(), workingDirectory.c_str()));
}

CommandLineRequest Failure(std::string message) {
  CommandLineRequest request;
  request.What = CommandLineRequest::Kind::Error;
  // For example "vidmora: unknown option "-x" (vidmora --help lists the options)".
  request.Message = "vidmora: " + std::move(message) + " (vidmora --help lists the options)";
  return request;
}

}  // namespace

CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments, const std::string& workingDirectory) {
  CommandLineRequest request;
  bool options_ended = false;
  for (const std::string& word : arguments) {
    // An empty word is refused even after "--".
    if (word.empty()) return Failure("an empty file name");
    // A lone "-" is a file name, and so is any word after "--".
    const bool is_option = !options_ended && word.size() > 1 && word[0] == '-';
    if (!is_option) {
      request.Files.push_back(AbsoluteName(word, workingDirectory));
      continue;
    }
    if (word == "--") {
      options_ended = true;
    } else if (word == "--help" || word == "-h") {
      request.What = CommandLineRequest::Kind::Help;
      // Files read before "--help" are dropped, so the request carries none.
      request.Files.clear();
      return request;
    } else if (word == "--version") {
      request.What = CommandLineRequest::Kind::Version;
      request.Files.clear();
      return request;
    } else if (word == "--enqueue") {
      request.Enqueue = true;
    } else if (word == "--new-window") {
      request.NewWindow = true;
    } else {
      // The first unknown option ends the walk; later words are not read.
      return Failure("unknown option \"" + word + "\"");
    }
  }
  return request;
}

std::vector<std::string> HandOverArguments(const std::vector<std::string>& files, bool enqueue) {
  std::vector<std::string> words;
  if (enqueue) words.emplace_back("--enqueue");
  // Written even with no files, so the words are at least "--".
  words.emplace_back("--");
  words.insert(words.end(), files.begin(), files.end());
  return words;
}

}  // namespace app

namespace app {

std::string UsageText() {
  return "Usage: vidmora [OPTION...] [FILE...]\n"
         "Plays the FILEs one after another in a window, through MPlayer. A FILE ending in .m3u, .m3u8\n"
         "or .pls is a playlist: its entries take its place in the list. Without FILEs, the list of the\n"
         "window last closed comes back, not playing.\n"
         "\n"
         "Options:\n"
         "  -h, --help              print this help and exit\n"
         "  --version               print the version and exit\n"
         "  --enqueue               add the FILEs to the end of the list of the window already open\n"
         "  --new-window            open a window of its own, even when one is already open\n"
         "  --                      end of the options: every word after it is a FILE\n"
         "  GTK's own options (--display=DISPLAY, --sync, ...) work as in every GTK program.\n"
         "\n"
         "Keys of the window:\n" +
         KeyHelpText() +
         "\n"
         "Files dropped onto the window from a file manager replace the list and play (with Ctrl held\n"
         "they go at its end).\n"
         "In a desktop session, a window already open on the display takes the FILEs of a later start\n"
         "(they replace its list, as a drop does, unless --enqueue is given) and the later start ends.\n";
}

// The build defines VIDMORA_VERSION as text; the #error above stops a build without it.
std::string VersionText() { return std::string("vidmora ") + VIDMORA_VERSION + "\n"; }

}  // namespace app
