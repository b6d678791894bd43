#pragma once
// Helpers for tests that start the fake child through TProcessUTF8: waiting on the GLib default main
// context, scratch files, and following a child by its pid after its object is gone.

#include <glib.h>
// glibc 2.36 declares the pidfd functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/process.h"

namespace process_test {

// Far beyond anything these children need on a loaded machine; a wait only takes this long when it fails.
constexpr std::chrono::seconds kPatience{20};
// Long enough that a test which waited for such a child would hit the ctest timeout instead of passing.
inline const std::string kForeverMs = "600000";

// Iterates the default main context until `done()` holds; false when it still does not after `patience`.
template <typename Predicate>
bool WaitFor(Predicate done, std::chrono::milliseconds patience = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(2000);  // polling interval, not a wait for a result
  }
  return true;
}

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

// True once the pid is gone from the process table: ended and collected (a zombie still exists).
inline bool Vanished(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// The state letter of /proc/PID/stat ('R', 'S', 'T', 'Z', ...), 0 when the process is gone.
inline char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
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

// A directory of its own for one test, removed with everything in it at the end.
class TScratchDir {
 public:
  TScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vidmora-process-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
  output.ended = WaitFor([&] {
    drain();
    return !process.Running();
  });
  while (process.OutputAvailable() > 0 || process.StderrAvailable() > 0) drain();
  return output;
}

}  // namespace process_test
