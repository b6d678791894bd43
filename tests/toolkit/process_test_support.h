#pragma once
// Helpers for tests that start the fake child through TProcessUTF8: the fake child with pipes, reading
// its output to the end, the main context's next timeout, and killing a child by its pid after its
// object is gone. Waiting, folders, files and process states come from tests/support.

#include <glib.h>
// glibc 2.36 declares the pidfd functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/file_read.h"
#include "tests/support/process_probe.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"
#include "toolkit/process/process.h"

namespace process_test {

// The shared helpers these tests use by their short names.
using testsupport::ProcessGone;
using testsupport::ProcessState;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WaitUntil;

// Long enough that a test which waited for such a child would hit the ctest timeout instead of passing.
inline const std::string kForeverMs = "600000";

// Milliseconds until the next timeout of the default main context, 0 when a source is ready, -1 when no
// timeout is pending at all. Runs one iteration of the context.
inline int NextTimeoutMs() {
  GMainContext* context = g_main_context_default();
  if (!g_main_context_acquire(context)) return 0;
  gint priority = 0;
  g_main_context_prepare(context, &priority);
  std::vector<GPollFD> fds(8);
  gint timeout = -1;
  gint needed = g_main_context_query(context, G_MAXINT, &timeout, fds.data(), static_cast<gint>(fds.size()));
  if (needed > static_cast<gint>(fds.size())) {
    fds.resize(static_cast<std::size_t>(needed));
    needed = g_main_context_query(context, G_MAXINT, &timeout, fds.data(), needed);
  }
  if (g_main_context_check(context, G_MAXINT, fds.data(), needed)) g_main_context_dispatch(context);
  g_main_context_release(context);
  return timeout;
}

// Kills a child at the end of a test however the test ended, without ever signalling a recycled pid.
class TKillAtEnd {
 public:
  explicit TKillAtEnd(pid_t pid) : pidfd_(pidfd_open(pid, 0)) {}
  ~TKillAtEnd() {
    if (pidfd_ < 0) return;
    pidfd_send_signal(pidfd_, SIGKILL, nullptr, 0);
    close(pidfd_);
  }
  TKillAtEnd(const TKillAtEnd&) = delete;
  TKillAtEnd& operator=(const TKillAtEnd&) = delete;
  int Signal(int signalNumber) const { return pidfd_send_signal(pidfd_, signalNumber, nullptr, 0); }

 private:
  int pidfd_;
};

// A process object set up to run the fake child with pipes.
inline toolkit::TProcessUTF8 FakeChild(std::vector<std::string> arguments) {
  toolkit::TProcessUTF8 process;
  process.Executable = FAKE_CHILD;
  process.Parameters = std::move(arguments);
  process.Options = {toolkit::ProcessOption::UsePipes, toolkit::ProcessOption::NoConsole};
  return process;
}

struct TOutput {
  std::string out;
  std::string err;
  bool ended = false;
};

// Reads both pipes while the child runs, then what it left in them; `ended` is false on timeout.
inline TOutput ReadUntilEnd(toolkit::TProcessUTF8& process) {
  TOutput output;
  auto drain = [&] {
    output.out += process.ReadOutput(65536);
    output.err += process.ReadStderr(65536);
  };
  output.ended = WaitUntil([&] {
    drain();
    return !process.Running();
  });
  while (process.OutputAvailable() > 0 || process.StderrAvailable() > 0) drain();
  return output;
}

}  // namespace process_test
