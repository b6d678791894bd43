// A timer on the GLib main loop. It stops when disabled and in its destructor.
#pragma once

#include <memory>

#include "toolkit/component.h"

namespace toolkit {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_ms_; }
  void SetInterval(unsigned milliseconds);

  TNotifyEvent OnTimer;

 private:
  void Restart();
  void StopSource();
  static int Tick(void* data);

  bool enabled_ = true;
  unsigned interval_ms_ = 1000;
  unsigned source_id_ = 0;
  // Cleared when the timer is destroyed, so that a tick whose handler destroyed the timer does not
  // touch it afterwards.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace toolkit
