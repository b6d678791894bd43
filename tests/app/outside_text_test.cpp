// Text from outside the program in the main window and its two text windows, against a fake player: a
// file name and a tag that are not UTF-8 show as GLib displays them, and a line of 10 MiB without a line
// feed reaches MPlayer's log cut, with the window answering and the lines after it there.

#include <fstream>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/logic/player_log.h"
#include "app/window/main_form.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "tests/app/window_fixture.h"
#include "tests/fakes/fake_player.h"
#include "tests/support/gtk_test_support.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/text.h"

namespace {

using testsupport::TempDir;
using testsupport::WaitUntil;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class OutsideTextTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.emplace();
    form_ = &window_->Form();
    ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
  }
  void TearDown() override {
    window_->DestroyWindow();
    EXPECT_TRUE(window_->Errors.empty()) << window_->Errors.front();
  }

  // A fake player with `steps`, answering time queries and quitting on "quit". It lasts as long as
  // the test.
  const std::string& FakePlayer(std::vector<std::string> steps) {
    steps.insert(steps.end(), {"--reply", "get_time_pos", "ANS_TIME_POSITION=12.00"});
    return fakes_.emplace_back(steps).Path();
  }
  void Play(const std::string& player, const std::string& file) {
    form_->MPlayerControl1->SetPlayerPath(player);
    form_->Playback().PlayFiles({file});
  }
  app::PlayerFeatures& Features() { return form_->Features(); }

  TempDir dir_;
  std::list<fakes::FakePlayer> fakes_;
  std::optional<testsupport::WindowUnderTest> window_;
  app::TForm1* form_ = nullptr;
};

TEST_F(OutsideTextTest, ANameAndATagThatAreNotUtf8ShowEverywhereAsGLibDisplaysThem) {
  const std::string file = dir_.File("caf\xe9.avi");
  const std::string shown = dir_.File("caf\uFFFD.avi");
  std::ofstream(file) << "";
  testsupport::StderrCapture errors;
  Features().OpenMediaInfo();
  Features().OpenPlayerLog();
  Play(FakePlayer({"--print", "ID_FILENAME=" + file, "--print", "ID_VIDEO_ID=0", "--print",
                   "ID_VIDEO_CODEC=ff\xe9"
                   "divx",
                   "--print", "ID_LENGTH=125.50", "--print", "Starting playback..."}),
       file);
  toolkit::TTextWindow& info = Features().MediaInfoWindow();
  toolkit::TTextWindow& log = Features().PlayerLogWindow();
  EXPECT_TRUE(WaitUntil([&] { return Contains(info.Text(), "Vidéo : ff\uFFFDdivx"); })) << info.Text();
  EXPECT_TRUE(Contains(info.Text(), "Fichier : " + shown + "\n")) << info.Text();
  EXPECT_TRUE(WaitUntil([&] { return Contains(log.Text(), "ID_FILENAME=" + shown + "\n"); })) << log.Text();
  EXPECT_TRUE(log.Text().starts_with("——— " + shown + "\n")) << log.Text();
  EXPECT_EQ(log.Text(), Features().Log().Text());
  EXPECT_EQ(form_->Caption(), shown);
  EXPECT_EQ(gtk_window_get_title(GTK_WINDOW(form_->Handle())), shown);
  // Polls come and go: the window's text stays as it is.
  const std::string info_text = info.Text();
  EXPECT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == "00:00:12,000"; }));
  EXPECT_EQ(info.Text(), info_text);

  // The same name in a failure message.
  Play(FakePlayer({"--exit", "1"}), file);
  EXPECT_TRUE(WaitUntil([&] { return form_->FailureBar->Visible(); }));
  EXPECT_TRUE(Contains(form_->FailureBar->Text(), "« " + shown + " »")) << form_->FailureBar->Text();

  errors.Release();
  const std::string said = errors.Text();
  EXPECT_FALSE(Contains(said, "CRITICAL")) << said;
  EXPECT_FALSE(Contains(said, "-WARNING")) << said;
}

TEST_F(OutsideTextTest, ATenMebibyteLineIsCutInTheLogWhoseWindowAnswersAndMissesNothingAfterIt) {
  Features().OpenPlayerLog();
  const std::size_t flood = 10 * 1024 * 1024;
  // A pipe of 1 MiB: the player view takes a megabyte a poll, the log as much in one line.
  Play(FakePlayer({"--pipe-size", "1048576", "--print", "ID_LENGTH=125.50", "--print", "Starting playback...",
                   "--flood", std::to_string(flood), "--print", "", "--print", "after-the-flood"}),
       dir_.File("clip.avi"));
  toolkit::TTextWindow& log = Features().PlayerLogWindow();
  ASSERT_TRUE(WaitUntil([&] { return Contains(log.Text(), "\nafter-the-flood\n"); }, std::chrono::seconds(120)));
  const std::string text = log.Text();
  EXPECT_EQ(text, Features().Log().Text());
  EXPECT_TRUE(Contains(text, "\nStarting playback...\n")) << "lines before the flood went";
  EXPECT_TRUE(Contains(text, app::kCutLineMark)) << "no line was cut";
  EXPECT_LE(text.size(), app::kPlayerLogMaxBytes + Features().Log().Lines().size());
  for (const std::string& line : testsupport::SplitLines(text))
    EXPECT_LE(line.size(), app::kPlayerLogMaxLineBytes + 64) << line.substr(0, 80);
  // The window still answers: a stop and a new run follow at once.
  form_->MPlayerControl1->Stop();
  Play(FakePlayer({"--print", "ID_LENGTH=125.50", "--print", "Starting playback..."}), dir_.File("next.avi"));
  EXPECT_TRUE(WaitUntil([&] { return Contains(log.Text(), "——— " + dir_.File("next.avi")); }));
}

}  // namespace
