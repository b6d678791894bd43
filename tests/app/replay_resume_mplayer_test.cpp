// Playing a file again and resuming one, with the real MPlayer and the window's memory: a file started
// where it was left says so and lands on the key frame before the remembered time, never after it,
// and its notice's button goes back to the beginning; Play (Space) after a file's end or after its
// player was killed starts it again from its beginning, not where it was left.
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/logic/resume_positions.h"
#include "app/window/main_form.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "app/window/session_memory.h"
#include "tests/app/playback_watch.h"
#include "tests/app/window_fixture.h"
#include "tests/app/window_input.h"
#include "tests/support/file_read.h"
#include "tests/support/gtk_test_support.h"

namespace {

using testsupport::TempDir;
using testsupport::WaitUntil;

// 60 s with a key frame every 10 s only, and sound.
const std::string kSparseKeys = std::string(VIDMORA_CLIPS) + "/keys10.mp4";
const std::string kClip3 = std::string(VIDMORA_CLIPS) + "/clip3.avi";
const std::string kClip90 = std::string(VIDMORA_CLIPS) + "/clip90.avi";

class ReplayResumeTest : public testing::Test {
 protected:
  void SetUp() override {
    mkdir(dir_.File("state").c_str(), 0700);
    files_ = {dir_.File("settings.conf"), dir_.File("state/positions.conf")};
    window_.emplace();
    form_ = &window_->Form();
    player_ = form_->MPlayerControl1;
    // No sound device is needed: the sound goes nowhere.
    player_->SetStartArguments("-vo x11 -zoom -fs -ao null");
  }
  void TearDown() override {
    watch_.reset();
    memory_.reset();
    window_->DestroyWindow();
    EXPECT_TRUE(window_->Errors.empty()) << window_->Errors.front();
  }

  // The window with its memory, which remembers `file` left at `seconds` when given one.
  void ShowWithMemory(const std::string& file = "", double seconds = 0.0) {
    if (!file.empty()) {
      app::ResumePositions left;
      left.Remember(file, seconds);
      std::ofstream(files_.Positions) << app::PositionsText(left);
    }
    memory_.emplace(*form_, files_);
    watch_.emplace(form_->Playback());
    watch_->Started = [this](const std::string& f) {
      started_.push_back(f);
      started_at_poll_.push_back(polled_.size());
    };
    watch_->Polls = [this](float position) { polled_.push_back(position); };
    watch_->Ended = [this](const std::string&, const player::TPlayerEnd&) { ++ended_; };
    ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
  }

  // The first position the player reports from poll `from` on that differs from `stored` (the target
  // a seek stored, which polls report until MPlayer has answered after the seek).
  std::optional<float> FirstAnswerAfter(std::size_t from, float stored) {
    return FirstReported(from, [&](float p) { return p != stored; });
  }
  // The first position reported from poll `from` on that is not at the very start (a new player
  // reports 0 until it has answered).
  std::optional<float> FirstMoved(std::size_t from) {
    return FirstReported(from, [](float p) { return p >= 0.5f; });
  }
  template <class Pred>
  std::optional<float> FirstReported(std::size_t from, Pred pred) {
    std::optional<float> found;
    const bool seen = WaitUntil([&] {
      for (std::size_t i = from; i < polled_.size() && !found; ++i)
        if (pred(polled_[i])) found = polled_[i];
      return found.has_value();
    });
    if (!seen) ADD_FAILURE() << "no such position reported";
    return found;
  }

  std::optional<double> Remembered(const std::string& file) {
    return app::ReadPositions(testsupport::ReadFile(files_.Positions)).Positions.Find(file);
  }

  TempDir dir_;
  app::MemoryFiles files_;
  std::vector<std::string> started_;
  std::vector<float> polled_;
  std::vector<std::size_t> started_at_poll_;  // the polls there were when each run started
  int ended_ = 0;
  app::TForm1* form_ = nullptr;
  player::TMPlayerControl* player_ = nullptr;
  std::optional<testsupport::WindowUnderTest> window_;
  std::optional<app::SessionMemory> memory_;
  std::optional<testsupport::PlaybackWatch> watch_;
};

TEST_F(ReplayResumeTest, AResumedFileSaysSoAndLandsOnTheKeyFrameBeforeTheRememberedTime) {
  ShowWithMemory(kSparseKeys, 45.0);
  toolkit::TMessageBar& notice = *form_->Features().NoticeBar();
  form_->Playback().PlayFiles({kSparseKeys});
  ASSERT_TRUE(WaitUntil([&] { return started_.size() == 1; }));
  ASSERT_TRUE(notice.Visible());
  EXPECT_EQ(notice.Text(), "Reprise à 00:00:45");
  EXPECT_EQ(notice.Kind(), toolkit::TMessageKind::Info);
  EXPECT_EQ(notice.ActionCaption(), "Depuis le début");
  EXPECT_EQ(form_->LbPos->Caption(), "00:00:45,000");

  // The key frames are at 0, 10, ..., 50 s: at or before 45 s is 40 s.
  const auto landed = FirstAnswerAfter(started_at_poll_[0], 45.0f);
  ASSERT_TRUE(landed);
  EXPECT_GE(*landed, 40.0f);
  EXPECT_LT(*landed, 45.0f) << "the resumed file started after the remembered time";

  // What a plain seek to the same time does with this MPlayer: the next key frame, after it.
  std::size_t from = polled_.size();
  player_->SetPosition(45.0f);
  const auto plain = FirstAnswerAfter(from, 45.0f);
  ASSERT_TRUE(plain);
  EXPECT_GE(*plain, 50.0f) << "the clip's key frames are not where the test needs them";

  // The notice's button: back to the beginning, and the notice goes.
  from = polled_.size();
  notice.RunAction();
  EXPECT_FALSE(notice.Visible());
  EXPECT_EQ(player_->Position(), 0.0f);
  const auto restarted = FirstAnswerAfter(from, 0.0f);
  ASSERT_TRUE(restarted);
  EXPECT_LT(*restarted, 5.0f);
  EXPECT_EQ(started_.size(), 1u) << "the button started another player";
}

TEST_F(ReplayResumeTest, PlayAfterTheEndOrAfterTheDeathOfThePlayerStartsTheFileAgainFromItsBeginning) {
  ShowWithMemory();
  // Before any file: nothing.
  windowinput::Press(*form_, GDK_space);
  EXPECT_FALSE(player_->IsRunning());

  // Played to its end, then Space: the same file again, from its beginning.
  form_->Playback().PlayFiles({kClip3});
  ASSERT_TRUE(WaitUntil([&] { return ended_ == 1; }, std::chrono::seconds(30)));
  EXPECT_FALSE(player_->LastEnd().Requested);
  windowinput::Press(*form_, GDK_space);
  ASSERT_TRUE(WaitUntil([&] { return started_.size() == 2; }));
  EXPECT_EQ(started_[1], kClip3);
  EXPECT_EQ(form_->Caption(), kClip3);
  auto first = FirstMoved(started_at_poll_[1]);
  ASSERT_TRUE(first);
  EXPECT_LT(*first, 2.0f);
  player_->Stop();

  // Killed at 30 s: the failure is told and the place remembered; the play button starts the file
  // from its beginning all the same, without the resume notice.
  form_->Playback().PlayFiles({kClip90});
  ASSERT_TRUE(WaitUntil([&] { return started_.size() == 3; }));
  const std::size_t from = polled_.size();
  player_->SetPosition(30.0f);
  const auto at = FirstAnswerAfter(from, 30.0f);
  ASSERT_TRUE(at);
  ASSERT_GE(*at, 29.0f);
  const int endedBefore = ended_;
  ASSERT_EQ(kill(player_->PlayerProcess()->ProcessId(), SIGKILL), 0);
  ASSERT_TRUE(WaitUntil([&] { return ended_ == endedBefore + 1; }));
  EXPECT_TRUE(form_->FailureBar->Visible());
  const auto remembered = Remembered(kClip90);
  ASSERT_TRUE(remembered);
  EXPECT_GE(*remembered, 29.0);
  form_->BtPlayClick(form_->BtPlay);
  ASSERT_TRUE(WaitUntil([&] { return started_.size() == 4; }));
  EXPECT_EQ(started_[3], kClip90);
  EXPECT_FALSE(form_->Features().NoticeBar()->Visible());
  EXPECT_FALSE(form_->FailureBar->Visible()) << "the failure stayed while the file played again";
  first = FirstMoved(started_at_poll_[3]);
  ASSERT_TRUE(first);
  EXPECT_LT(*first, 5.0f) << "played again from where it was left";
}

}  // namespace
