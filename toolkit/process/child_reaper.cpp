#include "toolkit/process/child_reaper.h"

#include <glib.h>
// glibc 2.36 declares the pidfd functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <memory>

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
  bool collected = false;
  int status = -1;
  bool adopted = false;  // its owner let go while it ran: the program's exit waits for it
  guint endTimer = 0;    // the pending SIGTERM or SIGKILL timeout, 0 when none
  int holders = 0;
};

}  // namespace child_reaper_detail

namespace {

using child_reaper_detail::TWatchedChild;

constexpr guint kKillAfterTermMs = 1000;

// How many adopted children are not collected yet: the one number the program's exit waits on.
int& UncollectedChildren() {
  static int count = 0;
  return count;
}

void LetGo(TWatchedChild* child) {
  if (--child->holders > 0) return;
  const std::unique_ptr<TWatchedChild> last(child);  // the last holder is gone: free the record
}

void ReleaseSource(gpointer data) { LetGo(static_cast<TWatchedChild*>(data)); }

void Signal(const TWatchedChild& child, int signalNumber) {
  if (child.collected || child.pidfd < 0) return;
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
  if (child->adopted) --UncollectedChildren();
  if (child->endTimer != 0) {
    // The child watch still holds its own count, so this cannot free the record under our feet.
    g_source_remove(child->endTimer);
    child->endTimer = 0;
  }
}

}  // namespace

TChildWatch::TChildWatch(pid_t pid) {
  auto owned = std::make_unique<TWatchedChild>();
  // Without pidfds (kernels before 5.3) the child is only collected, never signalled.
  owned->pidfd = pidfd_open(pid, 0);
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
    ++UncollectedChildren();
    if (endAfter && child.pidfd >= 0) {
      const auto graceMs = std::clamp<std::chrono::milliseconds::rep>(endAfter->count(), 0, G_MAXUINT);
      child.endTimer = AddEndTimer(child, static_cast<guint>(graceMs), OnTermDue);
    }
  }
  LetGo(&child);
}

void AdoptChild(pid_t pid, std::optional<std::chrono::milliseconds> endAfter) { TChildWatch(pid).Release(endAfter); }

bool FinishAdoptedChildren(std::chrono::milliseconds limit) {
  const gint64 deadline = g_get_monotonic_time() + std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
  while (UncollectedChildren() > 0) {
    const gint64 left = deadline - g_get_monotonic_time();
    if (left <= 0) break;
    // Wake at least every 50 ms to look at the deadline; the child watch wakes the loop sooner.
    const guint wake = g_timeout_add(
        static_cast<guint>(std::min<gint64>(left / 1000 + 1, 50)), [](gpointer) -> gboolean { return G_SOURCE_REMOVE; },
        nullptr);
    g_main_context_iteration(nullptr, TRUE);
    if (GSource* source = g_main_context_find_source_by_id(nullptr, wake)) g_source_destroy(source);
  }
  return UncollectedChildren() == 0;
}

}  // namespace toolkit
