// The screen kept awake while a picture plays, and only then, with the real MPlayer playing into the real
// window: the session's services (fakes owned on a bus of the test's own) are asked and released through
// play, pause, stop, sound alone and the window's closing; and the X server's own screen saver, on a
// display of the test's own, waits only while no picture plays, MPlayer started as the window starts it.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/logic/mpris_state.h"
#include "app/window/idle_inhibitor.h"
#include "app/window/main_form.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "app/window/session_bus.h"
#include "tests/app/playback_watch.h"
#include "tests/app/window_fixture.h"
#include "tests/app/x_screen_saver.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_session_inhibit.h"
#include "tests/support/gtk_test_support.h"
#include "tests/support/private_bus.h"

namespace {

using testsupport::FakeSessionInhibit;
using testsupport::WaitUntil;

const std::string kVideo = std::string(VIDMORA_CLIPS) + "/clip90.avi";

class IdleInhibitTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.emplace();
    form_ = &window_->Form();
    player_ = &window_->Player();
    watch_.emplace(form_->Playback());
    watch_->Started = [this](const std::string&) { ++starts_; };
    watch_->Polls = [this](float) { ++polls_; };
    ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
    // The window's own start words, without a sound device.
    player_->SetStartArguments(player_->StartArguments() + " -ao null");
  }
  void TearDown() override {
    inhibitor_.reset();
    EXPECT_EQ(window_->Errors, std::vector<std::string>{});
    window_.reset();
  }

  // The inhibitor as app::ProgramWindow makes it, on the test's bus.
  void ServeOn(GDBusConnection& connection) {
    session_.emplace(connection);
    inhibitor_ = std::make_unique<app::IdleInhibitor>(form_->View(), form_->Playback());
    inhibitor_->Serve(*session_);
  }
  ::testing::AssertionResult PlayAndWait(const std::string& file) {
    const int before = starts_;
    form_->Playback().PlayFiles({file});
    if (WaitUntil([&] { return starts_ > before; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "playback of " << file << " did not start";
  }
  // Lets the player be polled `count` more times: what the window does at each poll has been done.
  bool Polls(int count) {
    const int until = polls_ + count;
    return WaitUntil([&] { return polls_ >= until; });
  }

  testsupport::DebugLogCapture log_;
  std::optional<testsupport::WindowUnderTest> window_;
  app::TForm1* form_ = nullptr;
  player::TMPlayerControl* player_ = nullptr;
  std::optional<testsupport::PlaybackWatch> watch_;
  int starts_ = 0;
  int polls_ = 0;
  std::optional<app::SessionBus> session_;
  std::unique_ptr<app::IdleInhibitor> inhibitor_;
};

TEST_F(IdleInhibitTest, TheSessionIsHeldWhileAPicturePlaysAndReleasedOtherwise) {
  testsupport::PrivateBus bus(VIDMORA_DBUS_DAEMON);
  ASSERT_TRUE(bus.Started());
  const testsupport::ConnectionPtr serviceLink = bus.Connect();
  const testsupport::ConnectionPtr windowLink = bus.Connect();
  ASSERT_TRUE(serviceLink && windowLink);
  FakeSessionInhibit screenSaver(serviceLink.get(), FakeSessionInhibit::Kind::ScreenSaver);
  ASSERT_TRUE(screenSaver.Ready());
  ServeOn(*windowLink);

  // Playing: held once, by the window's connection, with the program's name and the reason.
  ASSERT_TRUE(PlayAndWait(kVideo));
  ASSERT_TRUE(WaitUntil([&] { return screenSaver.Held().size() == 1; }));
  const FakeSessionInhibit::Event inhibit = screenSaver.Events().front();
  EXPECT_EQ(inhibit.App, "Vidmora");
  EXPECT_EQ(inhibit.Reason, app::kInhibitReason);
  EXPECT_EQ(inhibit.Caller, g_dbus_connection_get_unique_name(windowLink.get()));
  ASSERT_TRUE(Polls(3));
  EXPECT_EQ(screenSaver.Count("Inhibit"), 1u) << "asked again while the same picture plays";

  // Paused: released, with its cookie; not asked again while paused.
  form_->PlayPause();
  ASSERT_TRUE(WaitUntil([&] { return screenSaver.Held().empty(); }));
  EXPECT_EQ(screenSaver.Events().back().What, "UnInhibit");
  EXPECT_EQ(screenSaver.Events().back().Cookie, inhibit.Cookie);
  ASSERT_TRUE(Polls(3));
  EXPECT_EQ(screenSaver.Count("Inhibit"), 1u);
  // Playing again: held again; stopped: released.
  form_->PlayPause();
  ASSERT_TRUE(WaitUntil([&] { return screenSaver.Held().size() == 1; }));
  player_->Stop();
  ASSERT_TRUE(WaitUntil([&] { return screenSaver.Held().empty(); }));

  // Sound alone keeps nothing awake.
  ASSERT_TRUE(PlayAndWait(VIDMORA_SOUND_ONLY));
  ASSERT_TRUE(Polls(3));
  EXPECT_TRUE(player_->IsPlaying());
  EXPECT_EQ(screenSaver.Count("Inhibit"), 2u);

  // The window closing while a picture plays lets go at once, before the player is stopped.
  ASSERT_TRUE(PlayAndWait(kVideo));
  ASSERT_TRUE(WaitUntil([&] { return screenSaver.Held().size() == 1; }));
  form_->Close();
  EXPECT_TRUE(WaitUntil([&] { return screenSaver.Held().empty(); }));
  EXPECT_EQ(screenSaver.Count("UnInhibit"), 3u);
  EXPECT_EQ(screenSaver.Count("CallerLeft"), 0u);
}

TEST_F(IdleInhibitTest, GnomesSessionManagerIsAskedWhenThereIsNoScreenSaverService) {
  testsupport::PrivateBus bus(VIDMORA_DBUS_DAEMON);
  ASSERT_TRUE(bus.Started());
  const testsupport::ConnectionPtr serviceLink = bus.Connect();
  const testsupport::ConnectionPtr windowLink = bus.Connect();
  ASSERT_TRUE(serviceLink && windowLink);
  FakeSessionInhibit sessionManager(serviceLink.get(), FakeSessionInhibit::Kind::GnomeSessionManager);
  ASSERT_TRUE(sessionManager.Ready());
  ServeOn(*windowLink);

  ASSERT_TRUE(PlayAndWait(kVideo));
  ASSERT_TRUE(WaitUntil([&] { return sessionManager.Held().size() == 1; }));
  const FakeSessionInhibit::Event inhibit = sessionManager.Events().front();
  EXPECT_EQ(inhibit.App, app::kDesktopEntryId);
  EXPECT_EQ(inhibit.Flags, 8u) << "the idle flag";
  EXPECT_EQ(inhibit.Xid, testsupport::WindowXid(form_->Handle()));
  EXPECT_EQ(inhibit.Reason, app::kInhibitReason);
  form_->PlayPause();
  ASSERT_TRUE(WaitUntil([&] { return sessionManager.Held().empty(); }));
  EXPECT_EQ(sessionManager.Events().back().What, "UnInhibit");
  EXPECT_EQ(sessionManager.Events().back().Cookie, inhibit.Cookie);
}

TEST_F(IdleInhibitTest, ASessionThatRefusesIsAskedOncePerPicture) {
  testsupport::PrivateBus bus(VIDMORA_DBUS_DAEMON);
  ASSERT_TRUE(bus.Started());
  const testsupport::ConnectionPtr serviceLink = bus.Connect();
  const testsupport::ConnectionPtr windowLink = bus.Connect();
  ASSERT_TRUE(serviceLink && windowLink);
  FakeSessionInhibit refusing(serviceLink.get(), FakeSessionInhibit::Kind::ScreenSaver, true);
  ASSERT_TRUE(refusing.Ready());
  ServeOn(*windowLink);

  ASSERT_TRUE(PlayAndWait(kVideo));
  ASSERT_TRUE(WaitUntil([&] { return refusing.Count("Inhibit") == 1; }));
  ASSERT_TRUE(Polls(4));
  EXPECT_EQ(refusing.Count("Inhibit"), 1u) << "a refusal is not asked again at every poll";
  form_->PlayPause();
  ASSERT_TRUE(Polls(1));
  form_->PlayPause();
  EXPECT_TRUE(WaitUntil([&] { return refusing.Count("Inhibit") == 2; }));
}

// On a display of its own: the screen saver's clock is the display's, and other tests' input would reset it.
TEST_F(IdleInhibitTest, TheXScreenSaverWaitsOnlyWhileNoPicturePlays) {
  using testsupport::ReadScreenSaver;
  // Longer than the window's resets are apart, short enough for a test.
  constexpr int kSaverSeconds = app::kScreenSaverResetSeconds + 2;
  constexpr auto kSaverLimit = std::chrono::seconds(3 * kSaverSeconds);
  const testsupport::ScreenSaverTimeout timeout(kSaverSeconds);
  // Without a session bus: only the X server is kept awake.
  inhibitor_ = std::make_unique<app::IdleInhibitor>(form_->View(), form_->Playback());

  // Started as the window starts MPlayer: the picture plays, the saver goes off and, reset by the window
  // every few seconds, never comes on.
  ASSERT_TRUE(PlayAndWait(kVideo));
  EXPECT_NE(player_->StartArguments().find("-nostop-xscreensaver"), std::string::npos);
  ASSERT_TRUE(WaitUntil([] { return !ReadScreenSaver().On; }));
  unsigned long longestIdle = 0;
  bool reset = false, cameOn = false;
  unsigned long previous = ReadScreenSaver().IdleMs;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const testsupport::ScreenSaverState now = ReadScreenSaver();
        cameOn = cameOn || now.On;
        reset = reset || now.IdleMs + 500 < previous;
        longestIdle = std::max(longestIdle, now.IdleMs);
        previous = now.IdleMs;
        return reset && longestIdle >= 1000ul * app::kScreenSaverResetSeconds / 2;
      },
      kSaverLimit))
      << "the window did not reset the screen saver while the picture played";
  EXPECT_FALSE(cameOn);

  // Paused: nothing holds the saver (MPlayer by itself would, for as long as its window exists).
  form_->PlayPause();
  EXPECT_TRUE(WaitUntil([] { return ReadScreenSaver().On; }, kSaverLimit))
      << "the screen saver did not come on while paused";
  // Playing again ends it at once.
  form_->PlayPause();
  EXPECT_TRUE(WaitUntil([] { return !ReadScreenSaver().On; }));
  // Stopped, and sound alone (looped, so that it outlasts the wait): the saver comes on.
  player_->Stop();
  EXPECT_TRUE(WaitUntil([] { return ReadScreenSaver().On; }, kSaverLimit))
      << "the screen saver did not come on when stopped";
  ASSERT_TRUE(PlayAndWait(VIDMORA_SOUND_ONLY));
  form_->Features().ToggleLoop();
  testsupport::ResetScreenSaver();
  ASSERT_TRUE(WaitUntil([] { return !ReadScreenSaver().On; }));
  EXPECT_TRUE(WaitUntil([] { return ReadScreenSaver().On; }, kSaverLimit)) << "sound alone kept the screen awake";
  EXPECT_TRUE(player_->IsRunning());
}

}  // namespace
