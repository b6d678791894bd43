// Starting a child, its arguments and descriptors, the pipes and the wait status.

#include "toolkit/process/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "toolkit/process_test_support.h"

namespace {

using namespace process_test;
using toolkit::EProcess;
using toolkit::ProcessOption;
using toolkit::TProcessUTF8;

// Splits at each NUL and drops whatever follows the last one, so every argument has to end with a
// NUL to be counted; for example "a\0\0b\0" gives {"a", "", "b"}, and text with no NUL gives an
// empty list.
std::vector<std::string> SplitAtNul(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (auto end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// fd number -> what /proc/self/fd says it is, as listed by the fake child.
std::map<int, std::string> ParseDescriptors(const std::string& listing) {
  std::map<int, std::string> descriptors;
  std::istringstream lines(listing);
  // Reading stops at the first pair that does not parse as a number and a word; a number listed
  // twice keeps its last target.
  int fd = 0;
  std::string target;
  while (lines >> fd >> target) descriptors[fd] = target;
  return descriptors;
}

std::size_t OpenDescriptorCount() {
  // Each count is only compared with another count taken the same way, so whatever the listing
  // itself adds is the same on both sides.
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

TEST(Process, AnObjectThatNeverStartedOffersNothing) {
  TProcessUTF8 process;
  // A process object that was never started reports pid 0, exit status -1, empty reads and a
  // failed write.
  EXPECT_EQ(process.ProcessId(), 0);
  EXPECT_FALSE(process.Running());
  EXPECT_EQ(process.ExitStatus(), -1);
  EXPECT_EQ(process.OutputAvailable(), 0u);
  EXPECT_EQ(process.ReadOutput(100), "");
  EXPECT_EQ(process.ReadStderr(100), "");
  EXPECT_FALSE(process.WriteInput("pausing_keep_force quit\n"));
}

TEST(Process, ChildReceivesEachParameterAsOneUnchangedArgument) {
  TempDir dir;
  const std::string argvFile = dir.File("argv");
  const std::vector<std::string> odd = {
      "/home/viewer/Videos/a \"quoted\" name with 'both' quotes.avi",
      "",
      "tab\there",
      "ünïcödé ½.mkv",
      "$HOME `x` *.avi ; |",
      "-",
  };
  std::vector<std::string> parameters = {"--argv-to", argvFile, "--"};
  parameters.insert(parameters.end(), odd.begin(), odd.end());
  // The odd values go after "--" so that none of them is taken as an option of the fake child.
  TProcessUTF8 process = FakeChild(parameters);
  process.Execute();
  // The argv file is read only after the child has ended, so it is complete.
  ASSERT_TRUE(ReadUntilEnd(process).ended);
  ASSERT_EQ(process.ExitStatus(), 0);

  // The child's argv is the executable path followed by every parameter, the options included,
  // byte for byte: no shell split, quoted or expanded anything.
  std::vector<std::string> expected = {FAKE_CHILD};
  expected.insert(expected.end(), parameters.begin(), parameters.end());
  EXPECT_EQ(SplitAtNul(ReadFile(argvFile)), expected);
}

TEST(Process, StdoutAndStderrAreSeparateAndReadOnlyAsFarAsAvailable) {
  TProcessUTF8 process = FakeChild({"--print", "to out", "--stderr", "to err", "--exit", "0"});
  process.Execute();
  ASSERT_TRUE(WaitUntil([&] { return !process.Running(); }));

  // The child has ended; its bytes wait in the pipes.
  EXPECT_EQ(process.OutputAvailable(), 7u);
  // 7 is the length of "to err\n", just as "to out\n" is 7 for stdout.
  EXPECT_EQ(process.StderrAvailable(), 7u);
  EXPECT_EQ(process.ReadOutput(3), "to ");
  // Reading 3 of the 7 bytes leaves 4 counted in the pipe.
  EXPECT_EQ(process.OutputAvailable(), 4u);
  EXPECT_EQ(process.ReadOutput(100), "out\n");
  EXPECT_EQ(process.OutputAvailable(), 0u);
  EXPECT_EQ(process.ReadOutput(100), "");  // end of file: returns at once
  EXPECT_EQ(process.ReadStderr(100), "to err\n");
  EXPECT_EQ(process.ReadStderr(100), "");
}

TEST(Process, OutputLargerThanThePipeIsReadInPiecesOfAtMostTheAskedSize) {
  constexpr std::size_t kTotal = 300000;  // several pipe buffers: the child waits until we read
  TProcessUTF8 process = FakeChild({"--flood", std::to_string(kTotal), "--exit", "0"});
  process.Execute();
  std::string received;
  std::size_t largest = 0;
  // Keeps reading until every byte has arrived and the child has ended; the child can only finish
  // writing once its reads make room in the pipe.
  const bool done = WaitUntil([&] {
    const std::string piece = process.ReadOutput(4096);
    largest = std::max(largest, piece.size());
    received += piece;
    return received.size() >= kTotal && !process.Running();
  });
  ASSERT_TRUE(done) << "received " << received.size();
  EXPECT_EQ(received, std::string(kTotal, 'x'));
  // A largest piece of exactly 4096 shows that a read filled the asked size at least once and
  // never went past it.
  EXPECT_EQ(largest, 4096u);
  EXPECT_EQ(process.ExitStatus(), 0);
}

// What the child has not read of its stdin: a child that never reads keeps every byte counted, also
// once it ended; a child that reads leaves none.
TEST(Process, InputWaitingCountsTheBytesTheChildHasNotRead) {
  // An object that was never started gives no count at all, rather than 0.
  EXPECT_EQ(TProcessUTF8().InputWaiting(), std::nullopt);

  TProcessUTF8 deaf = FakeChild({"--sleep-ms", "300", "--exit", "0"});
  deaf.Execute();
  ASSERT_TRUE(deaf.WriteInput("get_time_pos\n"));
  ASSERT_TRUE(deaf.WriteInput("\n"));
  // 14 is the 13 bytes of "get_time_pos\n" plus the single "\n".
  EXPECT_EQ(deaf.InputWaiting(), 14u);
  ASSERT_TRUE(WaitUntil([&] { return !deaf.Running(); }));
  // The count stays the same after the child has ended, because nothing ever read those bytes.
  EXPECT_EQ(deaf.InputWaiting(), 14u);

  TProcessUTF8 reader = FakeChild({"--echo"});
  reader.Execute();
  // Declared after reader so it is destroyed first: the echoing child is killed before its object
  // goes away.
  TKillAtEnd kill(reader.ProcessId());
  ASSERT_TRUE(reader.WriteInput("get_time_pos\n"));
  // Once all 13 bytes have been echoed, the child has read the whole line, so none can still be
  // waiting.
  ASSERT_TRUE(WaitUntil([&] { return reader.OutputAvailable() == 13u; }));
  EXPECT_EQ(reader.InputWaiting(), 0u);
}

// Runs `action` with descriptors 0, 1 and 2 of this process closed, so that new pipes take those numbers.
template <typename Action>
void WithStandardStreamsClosed(Action action) {
  int saved[3];
  // Each copy gets the lowest free number from 3 up and has close-on-exec set, so the copies never
  // reach a child.
  for (int fd = 0; fd < 3; ++fd) saved[fd] = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  // Once 0, 1 and 2 are free, the next descriptors opened take those numbers, as the lowest free
  // ones.
  for (int fd = 0; fd < 3; ++fd) close(fd);
  action();
  for (int fd = 0; fd < 3; ++fd) {
    // By now the action has closed whatever took the numbers; dup2 puts the saved streams back in
    // place.
    if (saved[fd] >= 0) dup2(saved[fd], fd);
    close(saved[fd]);
  }
}

TEST(Process, ChildGetsOnlyItsThreeStandardStreams) {
  // A descriptor of ours without close-on-exec must not leak into the child either.
  const int leaky = open("/dev/null", O_RDONLY);
  // The descriptor must not be one of 0, 1 or 2, or it would pass for a standard stream in the
  // listing.
  ASSERT_GE(leaky, 3);
  struct TCase {
    const char* name;
    bool pipes;
    bool ourStreamsClosed;
  };
  const TCase cases[] = {
      {"with pipes", true, false},
      {"with pipes while our own 0, 1 and 2 are closed", true, true},
      {"without pipes", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::optional<TProcessUTF8> process = FakeChild({"--fds-to", dir.File("fds")});
    if (c.pipes) process->Parameters.push_back("--echo");
    // Without options and without --echo, the child lists its descriptors and ends by itself,
    // which is why the else branch only waits for it to end.
    if (!c.pipes) process->Options.clear();
    // The whole life of the child, so that our own streams come back only once the descriptors that
    // took their numbers (the object's pipe ends, the child watch's) are closed.
    auto run = [&] {
      process->Execute();
      const pid_t pid = process->ProcessId();
      if (c.pipes) {
        // The streams are the right pipes: a line written to stdin comes back on stdout.
        EXPECT_TRUE(process->WriteInput("ping\n"));
        std::string echoed;
        EXPECT_TRUE(WaitUntil([&] {
          echoed += process->ReadOutput(100);
          return echoed.size() >= 5;
        }));
        EXPECT_EQ(echoed, "ping\n");
      } else {
        EXPECT_TRUE(WaitUntil([&] { return !process->Running(); }));
      }
      process.reset();
      EXPECT_TRUE(WaitUntil([&] { return ProcessGone(pid); }));
      // Lets the main context handle the child's end before the standard streams are restored.
      testsupport::PumpEvents();
    };
    if (c.ourStreamsClosed) {
      WithStandardStreamsClosed(run);
    } else {
      run();
    }
    const auto descriptors = ParseDescriptors(ReadFile(dir.File("fds")));
    std::set<std::string> targets;
    for (const auto& [fd, target] : descriptors) {
      // Any number of 3 or more, the open /dev/null included, would be a descriptor that leaked
      // into the child.
      EXPECT_LT(fd, 3) << target;
      targets.insert(target);
    }
    if (c.pipes) {
      ASSERT_EQ(descriptors.size(), 3u);
      // rfind at position 0 checks whether the target starts with "pipe:".
      for (const auto& target : targets) EXPECT_EQ(target.rfind("pipe:", 0), 0u) << target;
      EXPECT_EQ(targets.size(), 3u) << "stdin, stdout and stderr must be three different pipes";
    }
  }
  close(leaky);
}

TEST(Process, ChildStartsWithDefaultSigpipeAndNoBlockedSignal) {
  TProcessUTF8 process = FakeChild({});
  struct sigaction ours {};
  // FakeChild has already made a process object, so SIGPIPE must already be ignored here.
  sigaction(SIGPIPE, nullptr, &ours);
  EXPECT_EQ(ours.sa_handler, SIG_IGN) << "the application must ignore SIGPIPE once a process object exists";

  TempDir dir;
  process.Parameters = {"--signals-to", dir.File("signals")};
  sigset_t block, previous;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR2);
  sigaddset(&block, SIGTERM);
  // The two signals are blocked only around Execute: the child would inherit this mask unless
  // Execute clears it, and restoring it afterwards leaves the test program unchanged.
  pthread_sigmask(SIG_BLOCK, &block, &previous);
  process.Execute();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ASSERT_TRUE(ReadUntilEnd(process).ended);
  EXPECT_EQ(ReadFile(dir.File("signals")), "SIGPIPE=default\nblocked=none\n");
}

// The program ignores SIGXFSZ (its stored files fail a save past a file-size limit instead of dying):
// the child gets the default back, as when started from a shell.
TEST(Process, ChildStartsWithTheDefaultFileSizeSignalWhenTheProgramIgnoresIt) {
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  // SIGXFSZ is ignored only around Execute, so the child would inherit the ignoring unless Execute
  // resets it.
  sigaction(SIGXFSZ, &ignore, &previous);
  TProcessUTF8 process = FakeChild({"--echo"});
  process.Execute();
  sigaction(SIGXFSZ, &previous, nullptr);
  // SigIgn of /proc/PID/status: a mask in hexadecimal, bit N-1 for signal N.
  std::string ignored;
  ASSERT_TRUE(WaitUntil([&] {
    const std::string status = ReadFile("/proc/" + std::to_string(process.ProcessId()) + "/status");
    const std::size_t at = status.find("SigIgn:\t");
    if (at == std::string::npos) return false;
    // Skips the 8 characters of "SigIgn:\t" and takes the 16 hex digits of the mask.
    ignored = status.substr(at + 8, 16);
    return true;
  }));
  EXPECT_EQ(std::stoull(ignored, nullptr, 16) & (1ULL << (SIGXFSZ - 1)), 0u) << ignored;
}

TEST(Process, EndedChildKeepsReportingItsRawWaitStatus) {
  struct TCase {
    std::vector<std::string> script;
    int status;
  };
  const TCase cases[] = {
      {{"--exit", "0"}, 0},
      {{"--exit", "3"}, 3 << 8},
      {{"--raise", "13"}, SIGPIPE},  // how MPlayer dies when its pipes close after "quit"
      {{"--raise", "11"}, SIGSEGV},
  };
  for (const TCase& c : cases) {
    // script[1] is the exit code or signal number, which names the case.
    SCOPED_TRACE(c.script[1]);
    TProcessUTF8 process = FakeChild(c.script);
    process.Execute();
    EXPECT_GT(process.ProcessId(), 0);
    ASSERT_TRUE(WaitUntil([&] { return !process.Running(); }));
    EXPECT_EQ(process.ExitStatus(), c.status);
    EXPECT_FALSE(process.Running());
    // Asked a second time, the status is unchanged: it is kept once the child has been collected.
    EXPECT_EQ(process.ExitStatus(), c.status);
  }
}

TEST(Process, ExitStatusIsMinusOneWhileRunningThenTheSignalThatEndedIt) {
  TProcessUTF8 process = FakeChild({"--sleep-ms", kForeverMs});
  process.Execute();
  TKillAtEnd guard(process.ProcessId());
  EXPECT_TRUE(process.Running());
  EXPECT_EQ(process.ExitStatus(), -1);
  // The child is signalled directly, not through the object, so the status can only come from what
  // was collected.
  ASSERT_EQ(kill(process.ProcessId(), SIGTERM), 0);
  ASSERT_TRUE(WaitUntil([&] { return !process.Running(); }));
  EXPECT_EQ(process.ExitStatus(), SIGTERM);
}

TEST(Process, StartFailureThrowsNamingTheProgramAndLeavesNothingBehind) {
  TempDir dir;
  const std::string notExecutable = dir.File("not executable.sh");
  std::ofstream(notExecutable) << "#!/bin/sh\nexit 0\n";
  // Mode 0644 leaves the script without any execute bit.
  chmod(notExecutable.c_str(), 0644);
  struct TCase {
    std::string executable;
    int error;
  };
  const TCase cases[] = {
      {dir.File("missing/mplayer"), ENOENT},
      {"vidmora-no-such-program-on-path", ENOENT},
      {notExecutable, EACCES},
      {dir.File(""), EACCES},  // a directory
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.executable);
    const std::size_t descriptorsBefore = OpenDescriptorCount();
    // Both counts are taken before the object exists, so any pipe or child left by the failed
    // start shows up afterwards.
    const std::size_t childrenBefore = testsupport::ChildProcesses().size();
    TProcessUTF8 process = FakeChild({});
    process.Executable = c.executable;
    try {
      process.Execute();
      ADD_FAILURE() << "Execute did not throw";
    } catch (const EProcess& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.executable), std::string::npos) << message;
      // The message has to contain the system's text for the expected error code as well as the
      // path.
      EXPECT_NE(message.find(std::generic_category().message(c.error)), std::string::npos) << message;
    }
    EXPECT_EQ(process.ProcessId(), 0);
    EXPECT_FALSE(process.Running());
    EXPECT_EQ(process.ExitStatus(), -1);
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore) << "pipes leaked";
    EXPECT_EQ(testsupport::ChildProcesses().size(), childrenBefore) << "a child was left behind";
  }
}

TEST(Process, StartingTwiceIsRefused) {
  TProcessUTF8 process = FakeChild({"--exit", "0"});
  process.Execute();
  const pid_t first = process.ProcessId();
  EXPECT_THROW(process.Execute(), EProcess);
  // The refused second start leaves the first child's pid in place.
  EXPECT_EQ(process.ProcessId(), first);
  EXPECT_TRUE(WaitUntil([&] { return !process.Running(); }));
}

TEST(Process, InputReachesTheChildThroughAMovedObject) {
  TProcessUTF8 started = FakeChild({"--echo", "--quit-on-line", "quit"});
  started.Execute();
  const pid_t pid = started.ProcessId();
  TProcessUTF8 process(std::move(started));
  // The moved-from object holds no child any more: pid 0, and its writes fail.
  EXPECT_EQ(started.ProcessId(), 0);
  EXPECT_FALSE(started.WriteInput("lost\n"));
  ASSERT_EQ(process.ProcessId(), pid);

  EXPECT_TRUE(process.WriteInput("pausing_keep_force get_time_pos\n"));
  std::string echoed;
  EXPECT_TRUE(WaitUntil([&] {
    echoed += process.ReadOutput(100);
    // 32 is the length of "pausing_keep_force get_time_pos\n": 18 + 1 + 12 + 1.
    return echoed.size() >= 32;
  }));
  EXPECT_EQ(echoed, "pausing_keep_force get_time_pos\n");
  EXPECT_TRUE(process.WriteInput("pausing_keep_force quit\n"));
  ASSERT_TRUE(WaitUntil([&] { return !process.Running(); }));
  EXPECT_EQ(process.ExitStatus(), 0);
}

TEST(Process, WritingToAnEndedChildFailsQuietly) {
  TProcessUTF8 process = FakeChild({"--exit", "0"});
  process.Execute();
  ASSERT_TRUE(WaitUntil([&] { return !process.Running(); }));
  // Without SIGPIPE ignored this write would end the test program.
  EXPECT_FALSE(process.WriteInput("pausing_keep_force quit\n"));
  // The second write fails too, so the failure does not depend on which write first meets the
  // closed pipe.
  EXPECT_FALSE(process.WriteInput("pausing_keep_force quit\n"));
}

TEST(Process, WritingToAStoppedChildWithAFullPipeReturnsAtOnce) {
  TProcessUTF8 process = FakeChild({"--sleep-ms", kForeverMs});
  process.Execute();
  TKillAtEnd guard(process.ProcessId());
  // A stopped child never reads, so its stdin pipe can only fill up.
  ASSERT_EQ(kill(process.ProcessId(), SIGSTOP), 0);
  const std::string block(4096, 'c');
  int accepted = 0;
  bool refused = false;
  // 16 MiB is more than any pipe holds; a blocking write would hang here instead of failing.
  for (int i = 0; i < 4096 && !refused; ++i) {
    // WriteInput returns false once the pipe is full, instead of waiting for room.
    if (process.WriteInput(block)) {
      ++accepted;
    } else {
      refused = true;
    }
  }
  EXPECT_TRUE(refused);
  EXPECT_GT(accepted, 0);
  EXPECT_TRUE(process.Running());
  // SIGKILL ends even a stopped child, and the exit status then reports that signal.
  ASSERT_EQ(guard.Signal(SIGKILL), 0);
  ASSERT_TRUE(WaitUntil([&] { return !process.Running(); }));
  EXPECT_EQ(process.ExitStatus(), SIGKILL);
}

}  // namespace
