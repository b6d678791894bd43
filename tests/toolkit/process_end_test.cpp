// What happens to a child when its process object is destroyed: no waiting, no zombie, and with
// EndChildAfter a late SIGTERM and SIGKILL that never reach a child that has already been collected.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "toolkit/process/child_reaper.h"
#include "toolkit/process/process.h"
#include "toolkit/process_test_support.h"

namespace {

using namespace process_test;
using namespace std::chrono_literals;
using toolkit::TProcessUTF8;

// The fake child prints "ready" once its signal handlers are in place; a signal before that would be lost.
bool WaitForReady(TProcessUTF8& process) {
  std::string out;
  return WaitUntil([&] {
    out += process.ReadOutput(100);
    return out == "ready\n";
  });
}

TEST(ProcessEnd, DestructionNeitherWaitsForNorSignalsTheChild) {
  TempDir dir;
  const std::string signalLog = dir.File("signals");
  std::optional<TProcessUTF8> process =
      FakeChild({"--signal-log", signalLog, "--print", "ready", "--sleep-ms", kForeverMs});
  process->Execute();
  const pid_t pid = process->ProcessId();
  TKillAtEnd guard(pid);
  ASSERT_TRUE(WaitForReady(*process));
  process.reset();  // would hang here (until the ctest timeout) if it waited for the child

  EXPECT_NE(ProcessState(pid), 'Z');
  EXPECT_FALSE(ProcessGone(pid));
  // The child logs signals one at a time, lowest number first: once our marker is logged, any signal that
  // the destruction sent before it would be logged too.
  ASSERT_EQ(guard.Signal(SIGWINCH), 0);
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(signalLog) == "WINCH\n"; })) << ReadFile(signalLog);
}

TEST(ProcessEnd, NoZombieStaysOnceTheMainContextRuns) {
  struct TCase {
    const char* name;
    std::vector<std::string> script;
    bool endBeforeDestruction;
  };
  const TCase cases[] = {
      {"ends when its stdin closes", {"--echo"}, false},
      {"ended and was never asked about", {"--exit", "0"}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<TProcessUTF8> process = FakeChild(c.script);
    process->Execute();
    const pid_t pid = process->ProcessId();
    if (c.endBeforeDestruction) {
      // Ended: a zombie until the child watch collects it, or already collected.
      ASSERT_TRUE(WaitUntil([&] { return ProcessState(pid) == 'Z' || ProcessGone(pid); }));
    }
    process.reset();
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(pid); })) << "state " << ProcessState(pid);
  }
}

TEST(ProcessEnd, EndChildAfterSendsTermAfterTheGraceThenKill) {
  struct TCase {
    const char* name;
    bool ignoresTerm;
  };
  for (const TCase& c : {TCase{"obeys SIGTERM", false}, TCase{"ignores SIGTERM", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string signalLog = dir.File("signals");
    std::vector<std::string> script = {"--signal-log", signalLog, "--print", "ready", "--sleep-ms", kForeverMs};
    if (c.ignoresTerm) script.push_back("--ignore-term");
    std::optional<TProcessUTF8> process = FakeChild(script);
    process->Execute();
    const pid_t pid = process->ProcessId();
    TKillAtEnd guard(pid);
    ASSERT_TRUE(WaitForReady(*process));
    process->EndChildAfter(100ms);
    process.reset();

    // Ends although it was neither asked to nor waited for; a child that ignores SIGTERM only by SIGKILL.
    ASSERT_TRUE(WaitUntil([&] { return ProcessGone(pid); }));
    EXPECT_EQ(ReadFile(signalLog), "TERM\n");
    // The pending SIGKILL of the one that obeyed is dropped together with the record.
    EXPECT_TRUE(WaitUntil([] { return NextTimeoutMs() == -1; }));
  }
}

TEST(ProcessEnd, EndChildAfterNeverSignalsAChildCollectedBeforeTheGrace) {
  TempDir dir;
  const std::string signalLog = dir.File("signals");
  std::optional<TProcessUTF8> process = FakeChild({"--signal-log", signalLog, "--sleep-ms", "300", "--exit", "0"});
  process->Execute();
  const pid_t pid = process->ProcessId();
  process->EndChildAfter(60s);
  process.reset();
  EXPECT_NE(NextTimeoutMs(), -1) << "the SIGTERM timeout should be pending";

  ASSERT_TRUE(WaitUntil([&] { return ProcessGone(pid); }));
  // Collecting the child removes its SIGTERM timeout: nothing is left that could signal the pid after
  // it has been reused. The patience is far shorter than the grace, so the timeout cannot have fired.
  EXPECT_TRUE(WaitUntil([] { return NextTimeoutMs() == -1; }));
  EXPECT_EQ(ReadFile(signalLog), "");
}

// A child leading a process group of its own that started a process of its own (a shell running a helper
// in the background): what it started ends with it, whether the child ends once let go, lives on past
// the grace, or had ended before it was let go.
TEST(ProcessEnd, WithAGroupOfItsOwnWhatTheChildStartedEndsWithIt) {
  struct TCase {
    const char* name;
    std::string then;  // what the shell does after starting the helper
    bool endedBefore;
  };
  const TCase cases[] = {
      {"ends when its stdin closes", "exec " + std::string(FAKE_CHILD) + " --echo", false},
      {"outlives the grace", "exec " + std::string(FAKE_CHILD) + " --sleep-ms " + kForeverMs, false},
      {"ended before it was let go", "exit 0", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string helperFile = dir.File("helper");
    TProcessUTF8 shell;
    shell.Executable = "/bin/sh";
    shell.Parameters = {"-c", "sleep 600 & echo $! > " + helperFile + "; " + c.then};
    shell.Options = {toolkit::ProcessOption::UsePipes, toolkit::ProcessOption::OwnProcessGroup};
    std::optional<TProcessUTF8> process(std::move(shell));
    process->Execute();
    const pid_t pid = process->ProcessId();
    TKillAtEnd guard(pid);
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(helperFile).ends_with("\n"); }));
    const pid_t helper = static_cast<pid_t>(std::stol(ReadFile(helperFile)));
    TKillAtEnd helperGuard(helper);
    EXPECT_EQ(getpgid(helper), pid) << "the child led no group of its own";
    if (c.endedBefore) {
      ASSERT_TRUE(WaitUntil([&] { return !process->Running(); }));
    }
    process->EndChildAfter(100ms);
    process.reset();

    EXPECT_TRUE(toolkit::FinishAdoptedChildren(30s));
    EXPECT_TRUE(ProcessGone(pid));
    // The helper is no child of ours: whoever adopted it collects it.
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(helper) || ProcessState(helper) == 'Z'; }))
        << "the helper outlived its group's end";
  }
}

}  // namespace

// On its way out a program runs the main context until the children it stopped are gone, so that a
// player that ignores "quit" and SIGTERM does not outlive it.
TEST(ProcessEnd, FinishAdoptedChildrenEndsAChildThatIgnoresTerm) {
  std::optional<TProcessUTF8> process = FakeChild({"--print", "ready", "--sleep-ms", kForeverMs, "--ignore-term"});
  process->Execute();
  const pid_t pid = process->ProcessId();
  TKillAtEnd guard(pid);
  ASSERT_TRUE(WaitForReady(*process));
  process->EndChildAfter(100ms);
  process.reset();

  EXPECT_TRUE(toolkit::FinishAdoptedChildren(30s));
  EXPECT_TRUE(ProcessGone(pid)) << "state " << ProcessState(pid);
  // Nothing left to wait for: returns at once.
  EXPECT_TRUE(toolkit::FinishAdoptedChildren(0ms));
}
