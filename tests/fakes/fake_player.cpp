/*
 * Writes a shell script into a temporary folder of its own. Each run of the script appends its
 * whole command line and its last word to two files, then execs the fake child with the test's
 * words. The readers below split those files into lines.
 */
#include "tests/fakes/fake_player.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "tests/support/file_read.h"
#include "tests/support/text.h"

namespace fakes {

using testsupport::ReadFile;
using testsupport::ShellQuote;
using testsupport::SplitLines;

FakePlayer::FakePlayer(const std::vector<std::string>& words, Input input) : path_(dir_.File("player.sh")) {
  std::ofstream script(path_);
  // `for last; do :; done` leaves `$last` holding the final argument, the media file. `"$*"` joins
  // the words with blanks.
  script << "#!/bin/sh\n"
         << "printf '%s\\n' \"$*\" >> " << ShellQuote(dir_.File("arguments")) << "\n"
         << "for last; do :; done\n"
         << "printf '%s\\n' \"$last\" >> " << ShellQuote(dir_.File("starts")) << "\n"
         << "exec " << ShellQuote(FAKE_CHILD);
  for (const std::string& word : words) script << ' ' << ShellQuote(word);
  if (input == Input::RecordedUntilQuit)
    script << " --record " << ShellQuote(dir_.File("commands")) << " --quit-on-line quit";
  // Past "--" the fake ignores everything, so the control's own words can't be taken as options.
  script << " -- \"$@\"\n";
  script.close();
  // Mode 0755 lets the control start the script directly.
  chmod(path_.c_str(), 0755);
}

std::vector<std::string> FakePlayer::Starts() const { return SplitLines(ReadFile(dir_.File("starts"))); }

std::vector<std::string> FakePlayer::Arguments() const { return SplitLines(ReadFile(dir_.File("arguments"))); }

std::vector<std::string> FakePlayer::AllCommands() const { return SplitLines(ReadFile(dir_.File("commands"))); }

std::vector<std::string> FakePlayer::Commands() const {
  std::vector<std::string> lines = AllCommands();
  // Drops the periodic "get_" queries.
  std::erase_if(lines, [](const std::string& l) { return l.starts_with("pausing_keep_force get_"); });
  return lines;
}

bool FakePlayer::Received(const std::string& line) const {
  const std::vector<std::string> lines = AllCommands();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace fakes
