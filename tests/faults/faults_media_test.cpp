// Files the real MPlayer cannot play in the main window: one that is not media, one that does not exist,
// and sound alone with no sound output. MPlayer then ends by itself without starting playback; the
// control goes back to idle and the window shows nothing of a playback that never was.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fakes/fake_player.h"
#include "tests/faults/faults_support.h"
#include "tests/player/gtk2/player_view_fixture.h"

namespace faults {
namespace {

using surfacetest::ChildProcesses;
using testsupport::TempDir;
using testsupport::WaitUntil;

struct MediaCase {
  const char* Name;
  Media Kind;
};

std::string PrintName(const testing::TestParamInfo<MediaCase>& info) { return info.param.Name; }
void PrintTo(const MediaCase& c, std::ostream* out) { *out << c.Name; }

class UnplayableMedia : public WindowTest, public testing::WithParamInterface<MediaCase> {};

TEST_P(UnplayableMedia, TheControlGoesBackToIdleAndTheWindowShowsNoPlayback) {
  const MediaCase& c = GetParam();
  TempDir folder;
  const auto [file, reason, why] = PrepareUnplayable(c.Kind, folder, *Control);

  const pid_t pid = Open(file);
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return Stops > 0; })) << "the player's own end was not noticed";
  EXPECT_EQ(Stops, 1);
  EXPECT_EQ(Plays, 0);
  EXPECT_FALSE(Control->IsRunning());
  EXPECT_EQ(Control->PlayerProcess(), nullptr);
  EXPECT_FALSE(Control->PollTimer()->Enabled());
  EXPECT_EQ(Control->Duration(), -1.0f);
  EXPECT_EQ(Displayed(), Untouched());
  EXPECT_TRUE(WaitUntil([&] { return Collected(pid); }));
  EXPECT_TRUE(ChildProcesses().empty());
  EXPECT_TRUE(Errors().empty()) << Errors().front();

  // MPlayer's word for it: it ended at "end of file" without starting, and said why on standard error.
  EXPECT_NE(std::find(Feedback.begin(), Feedback.end(), "ID_EXIT=EOF"), Feedback.end());
  EXPECT_EQ(std::find(Feedback.begin(), Feedback.end(), "Starting playback..."), Feedback.end());
  EXPECT_NE(std::find(ErrorLines.begin(), ErrorLines.end(), reason), ErrorLines.end())
      << "\"" << reason << "\" did not reach OnError";
}

// The same end, slowed down so that polls surely fall between the length line and the exit: the length
// is known, positions are reported, and still nothing may be shown, as the file never starts playing.
using PlayerEndingBeforePlayback = WindowTest;

TEST_F(PlayerEndingBeforePlayback, ShowsNoPositionThoughALengthWasReported) {
  const fakes::FakePlayer fake({"--print", "ID_LENGTH=1.00", "--sleep-ms", "1500", "--print", "ID_EXIT=EOF"},
                               fakes::FakePlayer::Input::Ignored);
  Control->SetPlayerPath(fake.Path());
  std::vector<float> positions;
  Watch->Polls = [this, &positions](float position) {
    if (Control->Duration() > 0.0f) positions.push_back(position);
  };

  const pid_t pid = Open(ToneClip());
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return Stops > 0; }));
  EXPECT_FALSE(positions.empty()) << "no position came while the length was known";
  EXPECT_EQ(Plays, 0);
  EXPECT_EQ(Displayed(), Untouched());
  EXPECT_TRUE(WaitUntil([&] { return Collected(pid); }));
}

INSTANTIATE_TEST_SUITE_P(Faults, UnplayableMedia,
                         testing::Values(MediaCase{"NotMedia", Media::NotMedia},
                                         MediaCase{"MissingFile", Media::Missing},
                                         MediaCase{"SoundWithoutOutput", Media::SoundWithoutOutput}),
                         PrintName);

}  // namespace
}  // namespace faults
