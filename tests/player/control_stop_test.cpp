// Stopping the player: the quit line, the debug line with the wait status, OnStop, and that no child is
// left behind, not even one that ignores quit and SIGTERM or one that is stopped by a signal.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "tests/player/control_test_support.h"
#include "tests/support/process_probe.h"

namespace controltest {
namespace {

using testsupport::ReadFile;
using testsupport::WaitUntil;

using testsupport::Collected;
using testsupport::ProcessState;

std::vector<std::string> ExitStatusLines(const std::vector<std::string>& lines) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.rfind("ExitStatus=", 0) == 0) found.push_back(line);
  }
  return found;
}

using ControlStop = ControlTest;

TEST_F(ControlStop, RunningPlayerIsToldToQuitAndCollected) {
  ShowInForm();
  RecordEvents();
  PlayFake(RecordOption());
  Control->SetPaused(true);
  const pid_t pid = Control->PlayerProcess()->ProcessId();
  Events.clear();

  Control->Stop();
  EXPECT_EQ(Events, std::vector<std::string>{"stop"});
  EXPECT_EQ(ExitStatusLines(DebugLines()), std::vector<std::string>{"ExitStatus=-1"});
  EXPECT_EQ(Control->PlayerProcess(), nullptr);
  EXPECT_FALSE(Control->IsRunning());
  EXPECT_FALSE(Control->PollTimer()->Enabled());
  EXPECT_FALSE(Control->Paused());
  EXPECT_EQ(Control->Duration(), -1.0f);

  EXPECT_TRUE(WaitUntil([&] { return Collected(pid); })) << "the child was left a zombie or still runs";
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"pause", "pausing_keep_force quit"}));

  Control->Stop();  // nothing left to stop
  EXPECT_EQ(Events, std::vector<std::string>{"stop"});
  EXPECT_EQ(ExitStatusLines(DebugLines()).size(), 1u);
}

TEST_F(ControlStop, EndedChildReportsItsWaitStatus) {
  ShowInForm();
  RecordEvents();
  PlayFake("--exit 3");
  Control->PollTimer()->SetEnabled(false);  // the test stops it, not a tick
  ASSERT_TRUE(WaitUntil([&] { return !Control->IsRunning(); }));

  Control->Stop();
  EXPECT_EQ(ExitStatusLines(DebugLines()), std::vector<std::string>{"ExitStatus=768"});
  EXPECT_EQ(Events, (std::vector<std::string>{"feedback", "stop"}));
  EXPECT_EQ(Control->PlayerProcess(), nullptr);
}

TEST_F(ControlStop, WithoutPlayerNothingHappens) {
  RecordEvents();
  Control->Stop();
  EXPECT_TRUE(Events.empty());
  EXPECT_TRUE(DebugLines().empty());
  EXPECT_EQ(Control->Duration(), 0.0f);
}

TEST_F(ControlStop, ChildIgnoringQuitAndTermIsKilled) {
  ShowInForm();
  const std::string signals = Dir.File("signals");
  // Sleeps without reading its standard input, and survives SIGTERM.
  PlayFake("--ignore-term --signal-log " + signals + " --sleep-ms 120000");
  const pid_t pid = Control->PlayerProcess()->ProcessId();

  Control->Stop();
  EXPECT_NE(ProcessState(pid), '\0') << "Stop must not end the child at once";
  EXPECT_TRUE(WaitUntil([&] { return Collected(pid); }, 30s)) << "state " << ProcessState(pid);
  EXPECT_EQ(ReadFile(signals), "TERM\n") << "SIGTERM first, then the kill";
}

TEST_F(ControlStop, DestroyingTheControlStopsItsPlayer) {
  ShowInForm();
  RecordEvents();
  PlayFake(RecordOption());
  const pid_t pid = Control->PlayerProcess()->ProcessId();
  Events.clear();

  player::TMPlayerControl* victim = Control;
  Control = nullptr;
  Form->FreeAndNil(victim);
  EXPECT_EQ(Events, std::vector<std::string>{"stop"});
  EXPECT_TRUE(WaitUntil([&] { return Collected(pid); }));
  EXPECT_EQ(Recorded(), std::vector<std::string>{"pausing_keep_force quit"});
}

TEST_F(ControlStop, StoppedChildWithFullPipeDoesNotBlockStop) {
  ShowInForm();
  RecordEvents();
  PlayFake(RecordOption());
  Control->PollTimer()->SetEnabled(false);
  const pid_t pid = Control->PlayerProcess()->ProcessId();
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  ASSERT_TRUE(WaitUntil([&] { return ProcessState(pid) == 'T'; }));
  // More than a pipe holds: the child reads none of it while stopped.
  Control->SendPlayerCommand(std::string(256 * 1024, 'x'));

  Control->Stop();  // a blocking write of "quit" would hang here
  EXPECT_EQ(CountEvents("stop"), 1);
  EXPECT_EQ(Control->PlayerProcess(), nullptr);

  ASSERT_EQ(kill(pid, SIGCONT), 0);
  EXPECT_TRUE(WaitUntil([&] { return Collected(pid); }));
}

}  // namespace
}  // namespace controltest
