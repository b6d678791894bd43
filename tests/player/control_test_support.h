// The harness of the player control tests: a shown form holding the control, the fake child started as
// its player, the events the control raises in the order they come, and the debug lines it writes. Tests run under a
// private Xvfb (scripts/with-xvfb.sh).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/mplayer_control.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/gtk_test_support.h"
#include "tests/support/text.h"
#include "toolkit/form.h"

namespace controltest {

using namespace std::chrono_literals;

// The fake child, built next to the tests.
inline const std::string kFake = FAKE_CHILD;

// The transcripts of the real MPlayer that these tests replay (copied into the repository).
inline std::string Transcript(const std::string& scenario) {
  return std::string(CONTROL_DATA) + "/" + scenario + ".log";
}

using testsupport::SplitLines;

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Places the control in a shown form and waits until its surface has an X window.
  void ShowInForm();
  // The X window id of the window MPlayer draws into, inside the control's surface, read from GDK directly.
  std::uint64_t SurfaceXid();
  // Starts the fake child as the player: `fakeOptions` become StartArguments. Fails the test unless a
  // child was started.
  void PlayFake(const std::string& fakeOptions);
  // The fake's option that appends each line written to the player to `RecordPath()`.
  std::string RecordOption() const { return "--record " + RecordPath(); }
  std::string RecordPath() const { return Dir.File("commands"); }
  // The lines the player received so far.
  std::vector<std::string> Recorded() const;
  // Waits until the player received `line` as its last line so far.
  bool WaitForLastRecorded(const std::string& line);

  // Binds every event to a handler that appends "grab <file>", "feedback", "error", "play",
  // "playing <position>" or "stop" to Events, keeping copies of the lists handed over.
  void RecordEvents();
  // Binds OnStreamsChange and OnSubtitleLoad, which append "streams" and "load <file> yes|no" to Events.
  void RecordStreamEvents();
  // Appends "tick" to Events at the start of every tick of the control's poll timer.
  void MarkTicks();
  // Events split at the "tick" marks (the events before the first tick form no group).
  std::vector<std::vector<std::string>> EventsByTick() const;
  int CountEvents(const std::string& event) const;

  // The debug lines written since the test began.
  std::vector<std::string> DebugLines() const;

  testsupport::TempDir Dir;
  toolkit::Owned<toolkit::TForm> Form;
  player::TMPlayerControl* Control = nullptr;  // owned by Form; null once destroyed

  std::vector<std::string> Events;
  std::vector<std::vector<std::string>> FeedbackLists;
  std::vector<std::vector<std::string>> ErrorLists;
  std::vector<float> PlayingPositions;

 private:
  player::TMPlayerControl* sender_ = nullptr;  // the control the handlers were bound to
  std::string startDir_;
  std::unique_ptr<testsupport::DebugLogCapture> capture_;
};

}  // namespace controltest
