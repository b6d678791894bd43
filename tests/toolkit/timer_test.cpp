// The timer on the GLib main loop: ticks while enabled, none once disabled or destroyed, none in design
// mode, and a handler may disable, restart or destroy its own timer. That a timer stays silent is seen
// against a second timer of the same interval that keeps ticking meanwhile, never by sleeping.
#include "toolkit/timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "tests/support/gtk_test_support.h"

namespace toolkit {
namespace {

using testsupport::WaitUntil;

struct Timers {
  Owned<TComponent> Owner = MakeComponent<TComponent>();
  TTimer* Watched = Owner->Make<TTimer>();
  int WatchedTicks = 0;

  Timers() {
    Watched->SetInterval(10);
    Watched->OnTimer = [this](TObject* sender) {
      EXPECT_EQ(sender, Watched);
      ++WatchedTicks;
    };
  }
  // Lets a reference timer of the same interval tick `ticks` times.
  void LetReferenceTick(int ticks = 5) {
    auto* reference = Owner->Make<TTimer>();
    reference->SetInterval(10);
    int count = 0;
    reference->OnTimer = [&](TObject*) { ++count; };
    ASSERT_TRUE(WaitUntil([&] { return count >= ticks; }));
    Owner->FreeAndNil(reference);
  }
};

TEST(Timer, TicksWhileEnabledAndStopsWhenDisabled) {
  Timers t;
  EXPECT_TRUE(t.Watched->Enabled());
  ASSERT_TRUE(WaitUntil([&] { return t.WatchedTicks >= 3; }));
  t.Watched->SetEnabled(false);
  const int ticks = t.WatchedTicks;
  t.LetReferenceTick();
  EXPECT_EQ(t.WatchedTicks, ticks);
  t.Watched->SetEnabled(true);
  ASSERT_TRUE(WaitUntil([&] { return t.WatchedTicks >= ticks + 2; }));
}

TEST(Timer, HandlerMayDisableItsTimerAndEnableItAgainLater) {
  Timers t;
  t.Watched->OnTimer = [&](TObject*) {
    ++t.WatchedTicks;
    t.Watched->SetEnabled(false);
  };
  ASSERT_TRUE(WaitUntil([&] { return t.WatchedTicks == 1; }));
  t.LetReferenceTick();
  EXPECT_EQ(t.WatchedTicks, 1);
  EXPECT_FALSE(t.Watched->Enabled());
  t.Watched->SetEnabled(true);
  ASSERT_TRUE(WaitUntil([&] { return t.WatchedTicks == 2; }));
  t.LetReferenceTick();
  EXPECT_EQ(t.WatchedTicks, 2);
}

// The handler switches its timer between 10 ms and 400 ms at every tick. A tick after a switch to
// 400 ms never comes sooner than 400 ms after the switch, so the 10 ms source is gone and the new
// interval is the one in effect. Only that lower bound is checked: a loaded machine may make a tick
// late, never early.
TEST(Timer, HandlerMayRestartItsTimerWithAnotherInterval) {
  using Clock = std::chrono::steady_clock;
  constexpr unsigned kLong = 400;
  Timers t;
  // Enabled again after its interval was set: its first ticks surely come from a source made at 10 ms.
  t.Watched->SetEnabled(false);
  t.Watched->SetEnabled(true);
  std::optional<Clock::time_point> switchedToLong;
  std::vector<Clock::duration> waitsAfterTheSwitch;
  std::vector<unsigned> intervals;
  t.Watched->OnTimer = [&](TObject*) {
    const Clock::time_point now = Clock::now();
    ++t.WatchedTicks;
    if (switchedToLong) waitsAfterTheSwitch.push_back(now - *switchedToLong);
    const bool toLong = t.Watched->Interval() == 10;
    switchedToLong.reset();
    if (toLong) switchedToLong = Clock::now();
    t.Watched->SetInterval(toLong ? kLong : 10);
    intervals.push_back(t.Watched->Interval());
  };
  ASSERT_TRUE(WaitUntil([&] { return waitsAfterTheSwitch.size() >= 3; }));
  EXPECT_EQ(intervals, (std::vector<unsigned>{kLong, 10, kLong, 10, kLong, 10}));
  EXPECT_TRUE(t.Watched->Enabled());
  // GLib counts in microseconds from the moment the source is made, just after the time taken here.
  for (const Clock::duration wait : waitsAfterTheSwitch)
    EXPECT_GE(wait, std::chrono::milliseconds(kLong) - std::chrono::microseconds(1))
        << std::chrono::duration_cast<std::chrono::microseconds>(wait).count() << " us";
}

TEST(Timer, HandlerMayDestroyItsOwnTimer) {
  Timers t;
  int after = 0;
  t.Watched->OnTimer = [&](TObject*) {
    ++t.WatchedTicks;
    t.Owner->FreeAndNil(t.Watched);
    ++after;  // the handler itself runs on after its timer is gone
  };
  ASSERT_TRUE(WaitUntil([&] { return t.WatchedTicks == 1; }));
  EXPECT_EQ(t.Watched, nullptr);
  EXPECT_EQ(after, 1);
  t.LetReferenceTick();
  EXPECT_EQ(t.WatchedTicks, 1);

  // A free-standing timer destroyed from its own tick through its owning pointer.
  Owned<TTimer> alone = MakeComponent<TTimer>();
  alone->SetInterval(10);
  int ticks = 0;
  alone->OnTimer = [&](TObject*) {
    ++ticks;
    alone.reset();
  };
  ASSERT_TRUE(WaitUntil([&] { return ticks == 1; }));
  t.LetReferenceTick();
  EXPECT_EQ(ticks, 1);
}

TEST(Timer, DestroyedTimerTicksNoMore) {
  Timers t;
  ASSERT_TRUE(WaitUntil([&] { return t.WatchedTicks >= 1; }));
  t.Owner->FreeAndNil(t.Watched);
  const int ticks = t.WatchedTicks;
  t.LetReferenceTick();
  EXPECT_EQ(t.WatchedTicks, ticks);
}

TEST(Timer, DesignedTimerNeverTicks) {
  Owned<TComponent> form = MakeComponent<TComponent>();
  form->SetDesigning(true);
  auto* timer = form->Make<TTimer>();
  EXPECT_TRUE(timer->IsDesigning());
  timer->SetInterval(10);
  int ticks = 0;
  timer->OnTimer = [&](TObject*) { ++ticks; };
  Timers t;
  ASSERT_TRUE(WaitUntil([&] { return t.WatchedTicks >= 5; }));
  EXPECT_EQ(ticks, 0);
}

}  // namespace
}  // namespace toolkit
