#pragma once
// Watches the children of this process and collects them when they end, so that none stays a zombie.
//
// The work is done by sources on GLib's default main context: a child watch collects the child when it
// ends and tells the main context, and optional timeouts end a child whose owner let go of it and which
// outlives its grace period. Nothing is told while that context is not iterated (the GTK main loop
// iterates it).

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace toolkit {

namespace child_reaper_detail {
struct TWatchedChild;
}

// One child of this process, watched from its start: GLib collects it when it ends, and the main context
// learns of it from the watch, so asking whether it still runs costs no system call. The handle is the
// owner's; letting go of a child that still runs hands it to the reaper.
//
// A child that leads a process group of its own (`leadsGroup`) is ended with its group: the processes it
// started itself get the same signals, and those it leaves behind when it ends are ended after it.
class TChildWatch {
 public:
  TChildWatch() = default;
  // Starts watching `pid`, a child of this process that nobody else collects. Must be called on the thread
  // that runs the default main context, before anything could have collected the child.
  explicit TChildWatch(pid_t pid, bool leadsGroup = false);
  ~TChildWatch() { Release(std::nullopt); }
  TChildWatch(TChildWatch&& other) noexcept : child_(other.child_) { other.child_ = nullptr; }
  TChildWatch& operator=(TChildWatch&& other) noexcept;
  TChildWatch(const TChildWatch&) = delete;
  TChildWatch& operator=(const TChildWatch&) = delete;

  // True once the child has ended and the main context has been told; false with no child.
  bool Ended() const;
  // The raw wait status once Ended, else -1.
  int Status() const;

  // Lets go of the child. One that has not ended yet is adopted (see AdoptChild); with `endAfter` it is
  // ended if it outlives that delay. With `endAfter`, what a group leader leaves behind in its group is
  // ended too: at once when the leader has ended already, else when it ends. Afterwards the handle
  // watches nothing.
  void Release(std::optional<std::chrono::milliseconds> endAfter) noexcept;

 private:
  child_reaper_detail::TWatchedChild* child_ = nullptr;
};

// Takes over `pid`, a child of this process that nobody has collected and nobody else will wait for.
// With `endAfter`, a child still alive that long from now gets SIGTERM, and SIGKILL one second later if
// it still lives. A child that has been collected is never signalled, even if its pid is reused.
// Must be called on the thread that runs the default main context.
void AdoptChild(pid_t pid, std::optional<std::chrono::milliseconds> endAfter = std::nullopt);

// Runs the default main context until every adopted child has been collected and every group being
// ended has been sent its last signal, or `limit` has passed; true when none is left. A program calls it
// on its way out, after its main loop has ended: the timers that end a player which ignored "quit" only
// run while the context is iterated, and a child left behind would outlive the program.
bool FinishAdoptedChildren(std::chrono::milliseconds limit);

}  // namespace toolkit
