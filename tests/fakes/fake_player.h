// MPlayer played by the fake child (fake_child.cpp) for tests of the player control and the window:
// a program in a folder of its own that notes each start and then runs the fake with the test's words.
// The control's own command line follows "--", where the fake ignores it. Every test that gives the
// control a scripted player makes it here.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace fakes {

class FakePlayer {
 public:
  // What the fake does with the lines the control writes to it.
  enum class Input {
    RecordedUntilQuit,  // each line is recorded as it is read, and "quit" ends the fake as it ends MPlayer
    Ignored,            // nothing is read: the fake ends when its steps are done
  };

  // `words`: the fake's steps and settings (see fake_child.cpp), one word each, as they are.
  explicit FakePlayer(const std::vector<std::string>& words, Input input = Input::RecordedUntilQuit);
  FakePlayer(const FakePlayer&) = delete;
  FakePlayer& operator=(const FakePlayer&) = delete;

  // The program to give the control as its player.
  const std::string& Path() const { return path_; }
  // A file in the fake's folder, for the test's own use.
  std::string File(const std::string& name) const { return dir_.File(name); }

  // The media file of each start so far: the last word of its command line.
  std::vector<std::string> Starts() const;
  // The command line of each start so far, its words joined by blanks.
  std::vector<std::string> Arguments() const;
  // Every line received, the control's periodic queries included (with Input::RecordedUntilQuit).
  std::vector<std::string> AllCommands() const;
  // The lines received less the control's periodic queries: what the test's actions caused.
  std::vector<std::string> Commands() const;
  bool Received(const std::string& line) const;

 private:
  testsupport::TempDir dir_;
  std::string path_;
};

}  // namespace fakes
