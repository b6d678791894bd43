#include "toolkit/process/child_reaper.h"

#include <glib.h>
// glibc 2.36 declares the pidfd functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>

// Linux 6.9 signals the process group a pidfd's process leads; older headers do not name the flag.
#ifndef PIDFD_SIGNAL_PROCESS_GROUP
#define PIDFD_SIGNAL_PROCESS_GROUP (1U << 2)
#endif

namespace toolkit {

namespace child_reaper_detail {

// What the owner's handle, the child watch and the timeouts of one child share. The handle holds one
// count while it is held, and every GLib source that points at the record holds one; the last to let go
// frees it.
struct TWatchedChild {
  TWatchedChild() = default;
  ~TWatchedChild() {
    if (pidfd >= 0) close(pidfd);
  }
  TWatchedChild(const TWatchedChild&) = delete;
  TWatchedChild& operator=(const TWatchedChild&) = delete;

  // Refers to the process itself rather than to its number, opened while the child cannot have been
  // collected. GLib collects the child on its worker thread and tells the main context only later, so in
  // between the pid may already belong to another process; a signal sent through the pidfd cannot reach
  // that one.
  int pidfd = -1;
  pid_t pid = 0;
  bool leadsGroup = false;  // started as the leader of a process group of its own
  bool collected = false;
  int status = -1;
  bool adopted = false;       // its owner let go while it ran: the program's exit waits for it
  bool endRequested = false;  // its owner let go with a delay after which it, and its group, must end
  bool groupEnding = false;   // what it left in its group got SIGTERM; SIGKILL is due
  guint endTimer = 0;         // the pending SIGTERM or SIGKILL timeout, 0 when none
  int holders = 0;
};

}  // namespace child_reaper_detail

namespace {

using child_reaper_detail::TWatchedChild;

constexpr guint kKillAfterTermMs = 1000;

// How many adopted children are not collected yet, and groups left behind not yet sent SIGKILL: the one
// number the program's exit waits on.
int& UnfinishedChildren() {
  static int count = 0;
  return count;
}

void LetGo(TWatchedChild* child) {
  if (--child->holders > 0) return;
  const std::unique_ptr<TWatchedChild> last(child);  // the last holder is gone: free the record
}

void ReleaseSource(gpointer data) { LetGo(static_cast<TWatchedChild*>(data)); }

// Sends `signalNumber` to the child's process group; true when a member of it got the signal. Through the
// pidfd where the kernel can: the pidfd holds the group's number, so no other group can be reached. An
// older kernel takes the number itself, which stays taken while any member of the group lives (the
// leader's pid cannot be given to a new process while it is still a group's number).
bool SignalGroup(const TWatchedChild& child, int signalNumber) {
  if (child.pidfd < 0) return false;
  if (pidfd_send_signal(child.pidfd, signalNumber, nullptr, PIDFD_SIGNAL_PROCESS_GROUP) == 0) return true;
  if (errno != EINVAL) return false;  // ESRCH: nobody is left in the group
  return kill(-child.pid, signalNumber) == 0;
}

void Signal(const TWatchedChild& child, int signalNumber) {
  if (child.collected || child.pidfd < 0) return;
  if (child.leadsGroup) {
    SignalGroup(child, signalNumber);
    return;
  }
  // ESRCH (already ended) is the only failure that can happen here, and then there is nothing to end.
  pidfd_send_signal(child.pidfd, signalNumber, nullptr, 0);
}

guint AddEndTimer(TWatchedChild& child, guint delayMs, GSourceFunc due) {
  ++child.holders;
  return g_timeout_add_full(G_PRIORITY_DEFAULT, delayMs, due, &child, ReleaseSource);
}

gboolean OnKillDue(gpointer data) {
  auto* child = static_cast<TWatchedChild*>(data);
  child->endTimer = 0;
  Signal(*child, SIGKILL);
  return G_SOURCE_REMOVE;
}

gboolean OnGroupKillDue(gpointer data) {
  auto* child = static_cast<TWatchedChild*>(data);
  child->endTimer = 0;
  SignalGroup(*child, SIGKILL);
  child->groupEnding = false;
  --UnfinishedChildren();
  return G_SOURCE_REMOVE;
}

// The leader has ended: whatever it started and left in its group gets SIGTERM now, and SIGKILL one second
// later if anything of it is still there then.
void EndGroupLeftBehind(TWatchedChild& child) {
  if (!child.leadsGroup || child.groupEnding || !SignalGroup(child, SIGTERM)) return;
  child.groupEnding = true;
  ++UnfinishedChildren();
  child.endTimer = AddEndTimer(child, kKillAfterTermMs, OnGroupKillDue);
}

gboolean OnTermDue(gpointer data) {
  auto* child = static_cast<TWatchedChild*>(data);
  child->endTimer = 0;
  Signal(*child, SIGTERM);
  child->endTimer = AddEndTimer(*child, kKillAfterTermMs, OnKillDue);
  return G_SOURCE_REMOVE;
}

void OnChildCollected(GPid, gint status, gpointer data) {
  auto* child = static_cast<TWatchedChild*>(data);
  child->collected = true;
  child->status = status;
  if (child->adopted) --UnfinishedChildren();
  if (child->endTimer != 0) {
    // The child watch still holds its own count, so this cannot free the record under our feet.
    g_source_remove(child->endTimer);
    child->endTimer = 0;
  }
  if (child->endRequested) EndGroupLeftBehind(*child);
}

}  // namespace

TChildWatch::TChildWatch(pid_t pid, bool leadsGroup) {
  auto owned = std::make_unique<TWatchedChild>();
  // Without pidfds (kernels before 5.3) the child is only collected, never signalled.
  owned->pidfd = pidfd_open(pid, 0);
  owned->pid = pid;
  owned->leadsGroup = leadsGroup;
  child_ = owned.release();
  child_->holders = 2;  // this handle and the child watch
  g_child_watch_add_full(G_PRIORITY_DEFAULT, pid, OnChildCollected, child_, ReleaseSource);
}

TChildWatch& TChildWatch::operator=(TChildWatch&& other) noexcept {
  if (this != &other) {
    Release(std::nullopt);
    child_ = other.child_;
    other.child_ = nullptr;
  }
  return *this;
}

bool TChildWatch::Ended() const { return child_ && child_->collected; }

int TChildWatch::Status() const { return Ended() ? child_->status : -1; }

void TChildWatch::Release(std::optional<std::chrono::milliseconds> endAfter) noexcept {
  if (!child_) return;
  TWatchedChild& child = *child_;
  child_ = nullptr;
  if (!child.collected) {
    child.adopted = true;
    ++UnfinishedChildren();
    if (endAfter && child.pidfd >= 0) {
      child.endRequested = true;
      const auto graceMs = std::clamp<std::chrono::milliseconds::rep>(endAfter->count(), 0, G_MAXUINT);
      child.endTimer = AddEndTimer(child, static_cast<guint>(graceMs), OnTermDue);
    }
  } else if (endAfter) {
    EndGroupLeftBehind(child);
  }
  LetGo(&child);
}

void AdoptChild(pid_t pid, std::optional<std::chrono::milliseconds> endAfter) { TChildWatch(pid).Release(endAfter); }

bool FinishAdoptedChildren(std::chrono::milliseconds limit) {
  const gint64 deadline = g_get_monotonic_time() + std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
  while (UnfinishedChildren() > 0) {
    const gint64 left = deadline - g_get_monotonic_time();
    if (left <= 0) break;
    // Wake at least every 50 ms to look at the deadline; the child watch wakes the loop sooner.
    const guint wake = g_timeout_add(
        static_cast<guint>(std::min<gint64>(left / 1000 + 1, 50)), [](gpointer) -> gboolean { return G_SOURCE_REMOVE; },
        nullptr);
    g_main_context_iteration(nullptr, TRUE);
    if (GSource* source = g_main_context_find_source_by_id(nullptr, wake)) g_source_destroy(source);
  }
  return UnfinishedChildren() == 0;
}

}  // namespace toolkit
