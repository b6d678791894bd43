// Shared harness of the fault tests: what this process holds (descriptors, threads, memory, children),
// a heartbeat that tells whether the main loop keeps running, a probe on the control's poll ticks, and
// the main window itself, made by the application with an exception hook, with its player view's events
// observed. Tests run under a private Xvfb (scripts/with-xvfb.sh).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/window/main_form.h"
#include "tests/app/playback_watch.h"
#include "tests/app/window_fixture.h"
#include "tests/support/gtk_test_support.h"
#include "tests/support/process_probe.h"

namespace faults {

using namespace std::chrono_literals;

// A tick, a Stop or a gap of the main loop this long is a stall, not a slow machine: what blocks on a
// pipe or a process blocks for good, while a loaded machine shared with other builds delays a short
// step by well under a second. The bound only tells a hang from slowness; costs are measured by the
// benchmarks, never by the tests.
inline constexpr auto kStall = 5s;

// The made clips: 3 s of video with sound, and 1 s of sound alone (MP3).
std::string VideoClip();
std::string ToneClip();

// Files MPlayer cannot play: one that is not media, one that does not exist (chosen, then deleted), and
// sound alone with no sound output.
enum class Media { NotMedia, Missing, SoundWithoutOutput };
struct UnplayableFile {
  std::string File;
  std::string Reason;  // the line MPlayer writes on standard error to say why
  std::string Why;     // what the window says of it
};
// Makes the file in `folder` (for sound alone, gives the control a sound output that cannot open).
UnplayableFile PrepareUnplayable(Media kind, const testsupport::TempDir& folder, player::TMPlayerControl& control);

// What this process holds at this moment.
std::size_t OpenDescriptors();  // entries of /proc/self/fd
std::size_t OpenPidfds();       // those of them that refer to a process (the reaper holds one per child)
std::size_t Threads();          // entries of /proc/self/task
std::size_t ResidentKiB();      // VmRSS of /proc/self/status
// The capacity of a new pipe: the most a reader can find waiting in one.
std::size_t PipeCapacity();

using testsupport::Collected;
using testsupport::ProcessState;

// A 10 ms GLib timeout for as long as it lives: the largest gap between two of its calls shows whether
// anything blocked the main loop.
class Heartbeat {
 public:
  Heartbeat();
  ~Heartbeat();
  Heartbeat(const Heartbeat&) = delete;
  Heartbeat& operator=(const Heartbeat&) = delete;
  std::size_t Beats() const { return beats_; }
  std::chrono::steady_clock::duration LargestGap() const { return largest_; }

 private:
  static int Beat(void* data);
  unsigned source_ = 0;
  std::size_t beats_ = 0;
  std::chrono::steady_clock::time_point last_;
  std::chrono::steady_clock::duration largest_{};
};

// Counts the ticks of a control's poll timer and how long the longest one took. Wraps the timer's
// handler, so it must be attached after anything else that replaces it.
class TickProbe {
 public:
  void Attach(player::TMPlayerControl& control);
  std::size_t Ticks() const { return ticks_; }
  std::chrono::steady_clock::duration Longest() const { return longest_; }
  // Called at the end of every tick, after the control's own work.
  std::function<void()> AfterTick;

 private:
  std::size_t ticks_ = 0;
  std::chrono::steady_clock::duration longest_{};
};

// What the main window shows.
struct Shown {
  std::string Caption, LbPos, LbDuree;
  int Max = 0, Position = 0;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& shown);

// The main window as the program makes it (tests/app/window_fixture.h), shown, with MPlayer as its
// player unless a test says otherwise.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Shown Displayed() const;
  // The state of a window on which nothing has played yet.
  static Shown Untouched();

  // What the open button does once a file is chosen: stop, take the name, play. Returns the player's
  // process id, or 0 when none was started.
  pid_t Open(const std::string& file);
  // Clicks the open button and answers the real file dialog with `file`.
  void OpenThroughDialog(const std::string& file);
  // Stops the player and waits until its process is collected.
  void StopAndCollect(pid_t pid);

  // The feedback lines received so far, in order, and the error lines.
  std::vector<std::string> Feedback;
  std::vector<std::string> ErrorLines;
  // The messages that reached the application's exception handling.
  const std::vector<std::string>& Errors() const { return window_->Errors; }
  int Plays = 0;
  int Stops = 0;
  std::size_t StopTick = 0;  // the ticks that had ended when OnStop came last
  TickProbe Probe;
  // The records' watch on the window's runs; a test may set what it leaves unset.
  std::optional<testsupport::PlaybackWatch> Watch;

  app::TForm1* Form = nullptr;
  player::TMPlayerControl* Control = nullptr;

 private:
  std::string startDir_;
  // Declared last: the window goes first.
  std::optional<testsupport::WindowUnderTest> window_;
};

}  // namespace faults
