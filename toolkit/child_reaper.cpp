#include "toolkit/child_reaper.h"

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
namespace {

constexpr guint kKillAfterTermMs = 1000;

// How many adopted children are not collected yet: the one number the program's exit waits on.
int& UncollectedChildren() {
  static int count = 0;
  return count;
}

// What the child watch and the timeouts of one adopted child share. Every GLib source that points at it
// holds one count in `sources`; the destroy notify of the last one frees it. Only GLib's sources refer
// to it, so the reaper keeps no state of its own.
struct TAdoptedChild {
  TAdoptedChild() = default;
  ~TAdoptedChild() {
    if (pidfd >= 0) close(pidfd);
  }
  TAdoptedChild(const TAdoptedChild&) = delete;
  TAdoptedChild& operator=(const TAdoptedChild&) = delete;

  // Refers to the process itself rather than to its number. GLib collects the child on its worker thread
  // and tells the main context only later, so in between the pid may already belong to another process;
  // a signal sent through the pidfd cannot reach that one.
  int pidfd = -1;
  bool collected = false;
  guint endTimer = 0;  // the pending SIGTERM or SIGKILL timeout, 0 when none
  int sources = 0;
};

void ReleaseSource(gpointer data) {
  auto* child = static_cast<TAdoptedChild*>(data);
  if (--child->sources > 0) return;
  const std::unique_ptr<TAdoptedChild> last(child);  // the last source is gone: free the record
}

void Signal(const TAdoptedChild& child, int signalNumber) {
  if (child.collected) return;
  // ESRCH (already ended) is the only failure that can happen here, and then there is nothing to end.
  pidfd_send_signal(child.pidfd, signalNumber, nullptr, 0);
}

guint AddEndTimer(TAdoptedChild& child, guint delayMs, GSourceFunc due) {
  ++child.sources;
  return g_timeout_add_full(G_PRIORITY_DEFAULT, delayMs, due, &child, ReleaseSource);
}

gboolean OnKillDue(gpointer data) {
  auto* child = static_cast<TAdoptedChild*>(data);
  child->endTimer = 0;
  Signal(*child, SIGKILL);
  return G_SOURCE_REMOVE;
}

gboolean OnTermDue(gpointer data) {
  auto* child = static_cast<TAdoptedChild*>(data);
  child->endTimer = 0;
  Signal(*child, SIGTERM);
  child->endTimer = AddEndTimer(*child, kKillAfterTermMs, OnKillDue);
  return G_SOURCE_REMOVE;
}

void OnChildCollected(GPid, gint, gpointer data) {
  auto* child = static_cast<TAdoptedChild*>(data);
  child->collected = true;
  --UncollectedChildren();
  if (child->endTimer != 0) {
    // The child watch still holds its own count, so this cannot free the record under our feet.
    g_source_remove(child->endTimer);
    child->endTimer = 0;
  }
}

}  // namespace

void AdoptChild(pid_t pid, std::optional<std::chrono::milliseconds> endAfter) {
  auto owned = std::make_unique<TAdoptedChild>();
  // The child is not collected yet, so its pid cannot have been reused: the pidfd names this very child.
  // Without pidfds (kernels before 5.3) the child is only collected, never signalled.
  if (endAfter) owned->pidfd = pidfd_open(pid, 0);
  // From here on the GLib sources own the record (see ReleaseSource).
  TAdoptedChild& child = *owned.release();
  ++child.sources;
  ++UncollectedChildren();
  g_child_watch_add_full(G_PRIORITY_DEFAULT, pid, OnChildCollected, &child, ReleaseSource);
  if (endAfter && child.pidfd >= 0) {
    const auto graceMs = std::clamp<std::chrono::milliseconds::rep>(endAfter->count(), 0, G_MAXUINT);
    child.endTimer = AddEndTimer(child, static_cast<guint>(graceMs), OnTermDue);
  }
}

bool FinishAdoptedChildren(std::chrono::milliseconds limit) {
  const gint64 deadline = g_get_monotonic_time() + std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
  while (UncollectedChildren() > 0) {
    const gint64 left = deadline - g_get_monotonic_time();
    if (left <= 0) break;
    // Wake at least every 50 ms to look at the deadline; the child watch wakes the loop sooner.
    const guint wake = g_timeout_add(static_cast<guint>(std::min<gint64>(left / 1000 + 1, 50)),
                                     [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    if (GSource* source = g_main_context_find_source_by_id(nullptr, wake)) g_source_destroy(source);
  }
  return UncollectedChildren() == 0;
}

}  // namespace toolkit
