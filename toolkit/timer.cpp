#include "toolkit/timer.h"

#include <glib.h>

#include "toolkit/application.h"

namespace toolkit {

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Restart(); }

TTimer::~TTimer() {
  *alive_ = false;
  StopSource();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void TTimer::SetInterval(unsigned milliseconds) {
  if (milliseconds == interval_ms_) return;
  interval_ms_ = milliseconds;
  Restart();
}

void TTimer::StopSource() {
  if (source_id_ != 0) {
    g_source_remove(source_id_);
    source_id_ = 0;
  }
}

void TTimer::Restart() {
  StopSource();
  if (enabled_ && interval_ms_ > 0 && !IsDesigning()) source_id_ = g_timeout_add(interval_ms_, &TTimer::Tick, this);
}

int TTimer::Tick(void* data) {
  auto* timer = static_cast<TTimer*>(data);
  // The handler may disable, restart or destroy this timer; each of those removes or replaces this
  // source, so the source only carries on when none of that happened.
  const unsigned id = timer->source_id_;
  std::shared_ptr<bool> alive = timer->alive_;
  GuardCallback([&] {
    // Called through a copy: a handler that destroys the timer destroys OnTimer with it while it runs.
    if (TNotifyEvent handler = timer->OnTimer) handler(timer);
  });
  if (!*alive) return G_SOURCE_REMOVE;
  return timer->source_id_ == id ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

}  // namespace toolkit
