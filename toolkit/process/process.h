#pragma once
// A child process started without a shell, talking to its parent through three pipes.
//
// The object never blocks the GUI thread: it learns of the child's end from a child watch on GLib's main
// context, reads only the bytes a pipe already holds and writes to a non-blocking pipe. Destroying it
// closes the pipes and hands a child that is still running to the child reaper, so no zombie stays.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/process/child_reaper.h"

namespace toolkit {

namespace process_detail {
// Owns one file descriptor.
class TFd {
 public:
  TFd() = default;
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() { Reset(); }
  TFd(TFd&& other) noexcept : fd_(other.Release()) {}
  TFd& operator=(TFd&& other) noexcept;
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return fd_; }
  int Release();
  void Reset();

 private:
  int fd_ = -1;
};
}  // namespace process_detail

class EProcess : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

enum class ProcessOption {
  UsePipes,   // stdin, stdout and stderr of the child become three pipes held by this object
  NoConsole,  // no console window; there is none to open on X11, so this has no effect here
  // The child leads a process group of its own, and what it starts is in that group: EndChildAfter ends
  // the whole group, so nothing the child started outlives it. Signals from a terminal no longer reach
  // the child through the terminal's group.
  OwnProcessGroup,
};

class TProcessUTF8 {
 public:
  TProcessUTF8();
  ~TProcessUTF8();
  TProcessUTF8(TProcessUTF8&& other) noexcept;
  TProcessUTF8& operator=(TProcessUTF8&& other) noexcept;
  TProcessUTF8(const TProcessUTF8&) = delete;
  TProcessUTF8& operator=(const TProcessUTF8&) = delete;

  // A path, or a bare name that is looked up in PATH.
  std::string Executable;
  // Each element reaches the child as one argument, byte for byte.
  std::vector<std::string> Parameters;
  std::set<ProcessOption> Options;

  // Starts the child. Throws EProcess naming the executable and the reason when it cannot be started,
  // or when this object already started one.
  void Execute();

  // False before Execute and once the child has ended; never waits and makes no system call. The end
  // is learnt from the child watch, so it shows once the default main context has run after it.
  bool Running() const;
  // -1 while the child runs or before Execute; afterwards the raw wait status (exit code * 256, or the
  // number of the signal that ended it).
  int ExitStatus() const;
  // 0 before Execute.
  pid_t ProcessId() const { return pid_; }

  // Bytes waiting in the child's stdout / stderr pipe; 0 when unknown or when there is no pipe.
  std::size_t OutputAvailable() const;
  std::size_t StderrAvailable() const;
  // Bytes written to the child's stdin that it has not read yet (they stay counted after the child
  // ended); nothing when there is no pipe or the count cannot be had.
  std::optional<std::size_t> InputWaiting() const;
  // Reads at most maxBytes of what the pipe holds at this moment; never waits for more.
  std::string ReadOutput(std::size_t maxBytes);
  std::string ReadStderr(std::size_t maxBytes);
  // One write to the child's stdin. True when every byte was taken; false when the pipe is full, the
  // child is gone or there is no pipe. Never blocks and never raises SIGPIPE.
  bool WriteInput(std::string_view text);

  // After this object is destroyed, a child still alive `grace` later gets SIGTERM, and SIGKILL one
  // second after that. Without this call the child is left to end by itself. With OwnProcessGroup the
  // signals go to the child's group, and what the child leaves in it when it ends is ended after it.
  void EndChildAfter(std::chrono::milliseconds grace) { endAfter_ = grace; }

 private:
  // Closes the pipes and passes a running child to the reaper; leaves the object as if never started.
  void Abandon() noexcept;

  pid_t pid_ = 0;
  TChildWatch watch_;
  std::optional<std::chrono::milliseconds> endAfter_;
  process_detail::TFd input_;   // our write end of the child's stdin
  process_detail::TFd output_;  // our read end of the child's stdout
  process_detail::TFd errors_;  // our read end of the child's stderr
};

}  // namespace toolkit
