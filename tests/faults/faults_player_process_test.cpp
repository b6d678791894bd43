// The real MPlayer killed or stopped by a signal while it plays in the main window: the window notices,
// stays responsive, goes back to idle, and no process is left behind.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/faults/faults_support.h"
#include "tests/player/gtk2/player_view_fixture.h"
#include "tests/toolkit/process_test_support.h"

namespace faults {
namespace {

using surfacetest::ChildProcesses;
using testsupport::TempDir;
using testsupport::WaitUntil;
using Clock = std::chrono::steady_clock;

using PlayerKilled = WindowTest;

TEST_F(PlayerKilled, TheNextTickStopsAndANewFilePlaysAfterwards) {
  const pid_t pid = Open(VideoClip());
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1; })) << "no OnPlay";
  ASSERT_EQ(Form->Caption(), VideoClip());

  ASSERT_EQ(kill(pid, SIGKILL), 0);
  // Dead: a zombie, or already collected by a tick that saw it end. The first tick from here on stops at
  // the latest (StopTick counts the ticks that ended before the stopping one).
  ASSERT_TRUE(WaitUntil([&] {
    const char state = ProcessState(pid);
    return state == 'Z' || state == '\0';
  }));
  const std::size_t ticksWhenDead = Probe.Ticks();
  ASSERT_TRUE(WaitUntil([&] { return Stops > 0; })) << "no OnStop after the player was killed";
  EXPECT_LE(StopTick, ticksWhenDead) << "the stop did not come with the next tick";
  EXPECT_EQ(Stops, 1);
  EXPECT_EQ(Plays, 1);
  EXPECT_EQ(Form->Caption(), app::kProductCaption);
  EXPECT_FALSE(Control->IsRunning());
  EXPECT_EQ(Control->PlayerProcess(), nullptr);
  EXPECT_FALSE(Control->PollTimer()->Enabled());
  EXPECT_EQ(Control->Duration(), -1.0f);
  EXPECT_TRUE(WaitUntil([&] { return Collected(pid); }));
  EXPECT_TRUE(Errors().empty()) << Errors().front();

  // Another file plays as usual.
  TempDir media;
  const std::string second = media.File("second clip.avi");
  std::filesystem::copy_file(VideoClip(), second);
  const pid_t next = Open(second);
  ASSERT_NE(next, 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 2 || Stops > 1; }));
  EXPECT_EQ(Plays, 2) << "the second file did not play";
  EXPECT_EQ(Form->Caption(), second);
  EXPECT_NEAR(Control->Duration(), 3.0f, 0.15f);
  StopAndCollect(next);
  EXPECT_EQ(Form->Caption(), app::kProductCaption);
  EXPECT_TRUE(ChildProcesses().empty());
  EXPECT_TRUE(Errors().empty());
}

using PlayerStopped = WindowTest;

TEST_F(PlayerStopped, TheWindowStaysResponsiveAndStopLeavesNoProcess) {
  Heartbeat heartbeat;
  const pid_t pid = Open(VideoClip());
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1; })) << "no OnPlay";

  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  ASSERT_TRUE(WaitUntil([&] { return ProcessState(pid) == 'T'; }));
  // Fill the player's command pipe: it reads none of it while stopped.
  const std::size_t capacity = PipeCapacity();
  ASSERT_GT(capacity, 0u);
  Control->SendPlayerCommand(std::string(capacity + 4096, 'x'));

  // Polls go on writing their queries into the full pipe and the ticks keep coming.
  const std::size_t ticks = Probe.Ticks();
  EXPECT_TRUE(WaitUntil([&] { return Probe.Ticks() >= ticks + 8 || Stops > 0; }));
  EXPECT_GE(Probe.Ticks(), ticks + 8) << "the ticks stopped";
  EXPECT_EQ(Stops, 0) << "a stopped player is not an ended one";
  EXPECT_EQ(Form->Caption(), VideoClip());
  EXPECT_LT(Probe.Longest(), kStall);

  const auto before = Clock::now();
  Control->Stop();
  EXPECT_LT(Clock::now() - before, kStall) << "Stop blocked on the stopped player";
  EXPECT_EQ(Stops, 1);
  EXPECT_EQ(Form->Caption(), app::kProductCaption);
  EXPECT_FALSE(Control->IsRunning());
  EXPECT_EQ(Control->PlayerProcess(), nullptr);
  EXPECT_EQ(ProcessState(pid), 'T') << "the player gets its grace time before it is ended";

  // A stopped process does not act on SIGTERM; the SIGKILL that follows ends it, and it is collected.
  EXPECT_TRUE(WaitUntil([&] { return Collected(pid); }, 60s)) << "state " << ProcessState(pid);
  EXPECT_TRUE(ChildProcesses().empty());
  EXPECT_LT(heartbeat.LargestGap(), kStall) << "the main loop stalled";
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A player that starts a process of its own (here a script that leaves a helper running in the
// background): the helper ends with the player, whether the player obeys "quit" or was killed first.
using PlayerWithAChild = WindowTest;

TEST_F(PlayerWithAChild, WhatThePlayerStartedEndsWithIt) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "the player is killed" : "the player quits");
    TempDir dir;
    const std::string helperFile = dir.File("helper");
    const std::string script = dir.File("player.sh");
    std::ofstream(script) << "#!/bin/sh\nsleep 600 &\necho $! > " << helperFile << "\nexec " << FAKE_CHILD
                          << " --print ID_LENGTH=125.50 --print 'Starting playback...' --quit-on-line quit -- \"$@\"\n";
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    Control->SetPlayerPath(script);
    const int stops = Stops;
    const pid_t pid = Open(VideoClip());
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(WaitUntil([&] { return testsupport::ReadFile(helperFile).ends_with("\n"); }));
    const pid_t helper = static_cast<pid_t>(std::stol(testsupport::ReadFile(helperFile)));
    process_test::TKillAtEnd guard(helper);
    if (killed) {
      ASSERT_EQ(kill(pid, SIGKILL), 0);
      ASSERT_TRUE(WaitUntil([&] { return Stops > stops; })) << "no OnStop after the player was killed";
    } else {
      StopAndCollect(pid);
    }
    // The helper is no child of the window's: whoever adopted it collects it.
    EXPECT_TRUE(WaitUntil([&] { return testsupport::ProcessGone(helper) || ProcessState(helper) == 'Z'; }))
        << "the helper outlived the player";
    EXPECT_TRUE(WaitUntil([&] { return Collected(pid); }));
  }
  EXPECT_TRUE(ChildProcesses().empty());
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace faults
