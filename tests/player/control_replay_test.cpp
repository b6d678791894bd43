// Polling a player that behaves like the real MPlayer: the fake child replays recorded transcripts chunk by
// chunk at their recorded times (sped up), and the control's own timer reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/player/control_test_support.h"

namespace controltest {
namespace {

using testsupport::WaitUntil;

const std::string kVolumeFailure = "Failed to get value of property 'volume'.";

std::string Kind(const std::string& event) { return event.substr(0, event.find(' ')); }

// Within one tick the events come in this order, each at most once except OnGrabImage.
void ExpectTickOrder(const std::vector<std::vector<std::string>>& ticks) {
  const std::map<std::string, int> rank = {{"grab", 0}, {"feedback", 1}, {"error", 2},
                                           {"play", 3}, {"playing", 4},  {"stop", 5}};
  for (std::size_t t = 0; t < ticks.size(); ++t) {
    int last = -1;
    for (const std::string& event : ticks[t]) {
      const int r = rank.at(Kind(event));
      EXPECT_TRUE(r > last || (r == 0 && last == 0)) << "tick " << t << ": " << event << " out of order";
      last = r;
    }
  }
}

bool AnyListHolds(const std::vector<std::vector<std::string>>& lists, const std::string& line) {
  return std::any_of(lists.begin(), lists.end(),
                     [&](const auto& list) { return std::find(list.begin(), list.end(), line) != list.end(); });
}

int CountInLists(const std::vector<std::vector<std::string>>& lists, const std::string& line) {
  int count = 0;
  for (const auto& list : lists) count += static_cast<int>(std::count(list.begin(), list.end(), line));
  return count;
}

struct TRunCase {
  std::string scenario;
  std::string timeScale;
  std::string audioCodec;  // absent from the output when there is no audio output
  float lastPositionAtLeast;
};

void PrintTo(const TRunCase& c, std::ostream* out) { *out << c.scenario; }

class ControlReplayRun : public ControlTest, public ::testing::WithParamInterface<TRunCase> {};

TEST_P(ControlReplayRun, WholeRunFillsTheFieldsAndRaisesEventsInTickOrder) {
  const TRunCase& c = GetParam();
  ShowInForm();
  RecordEvents();
  MarkTicks();
  float durationAtPlay = 0.0f;
  float startTimeAtPlay = -1.0f;
  std::size_t feedbacksAtPlay = 0;
  Control->OnPlay = [&, record = Control->OnPlay](toolkit::TObject* sender) {
    durationAtPlay = Control->Duration();
    startTimeAtPlay = Control->StartTime();
    feedbacksAtPlay = FeedbackLists.size();
    record(sender);
  };
  PlayFake("--replay " + Transcript(c.scenario) + " --time-scale " + c.timeScale);
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("stop") > 0; }, 30s));

  EXPECT_EQ(CountEvents("play"), 1);
  EXPECT_EQ(CountEvents("stop"), 1);
  EXPECT_EQ(Events.back(), "stop");
  ExpectTickOrder(EventsByTick());
  EXPECT_GT(CountEvents("tick"), 4);
  // The start-of-playback line stays for OnFeedback, in the read of the tick that raised OnPlay.
  ASSERT_GE(feedbacksAtPlay, 1u);
  const std::vector<std::string>& startRead = FeedbackLists[feedbacksAtPlay - 1];
  EXPECT_NE(std::find(startRead.begin(), startRead.end(), "Starting playback..."), startRead.end());
  EXPECT_TRUE(AnyListHolds(FeedbackLists, "ID_VIDEO_WIDTH=320")) << "identification lines stay";

  EXPECT_EQ(durationAtPlay, 5.04f);
  EXPECT_EQ(startTimeAtPlay, 0.0f);
  EXPECT_EQ(Control->Duration(), -1.0f) << "after Stop";
  const player::TVideoInfo& video = Control->VideoInfo();
  EXPECT_EQ(video.Width, 320);
  EXPECT_EQ(video.Height, 240);
  EXPECT_EQ(video.Fps, 25.0f);
  EXPECT_EQ(video.Codec, "ffodivx");
  EXPECT_EQ(video.Format, "fmp4");
  EXPECT_EQ(video.Bitrate, 194848);
  const player::TAudioInfo& audio = Control->AudioInfo();
  EXPECT_EQ(audio.SampleRate, 44100) << "the decoder's value, given after the header's 0";
  EXPECT_EQ(audio.Channels, 2);
  EXPECT_EQ(audio.Bitrate, 128000.0f);
  EXPECT_EQ(audio.Format, "85");
  EXPECT_EQ(audio.Codec, c.audioCodec);

  ASSERT_FALSE(PlayingPositions.empty());
  EXPECT_TRUE(std::is_sorted(PlayingPositions.begin(), PlayingPositions.end()));
  EXPECT_GE(PlayingPositions.back(), c.lastPositionAtLeast);
  EXPECT_EQ(Control->PlayerProcess(), nullptr);
  EXPECT_FALSE(Control->PollTimer()->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Transcripts, ControlReplayRun,
                         ::testing::Values(
                             // Answers to the poll's time queries; no audio output, so no audio codec.
                             TRunCase{"poll_to_eof_default", "0.5", "", 1.0f},
                             // No query answered at all; the sound server reports its codec.
                             TRunCase{"eof_clip5_pulse", "0.4", "mpg123", 0.0f}),
                         [](const auto& test_param) { return test_param.param.scenario; });

using ControlReplay = ControlTest;

TEST_F(ControlReplay, WithoutAudioOutputTheVolumeQueryEndsAtZero) {
  ShowInForm();
  const std::string shots = std::filesystem::canonical(Dir.Path()).string();
  std::ofstream(shots + "/shot0001.png") << "png";
  Control->SetImagePath(shots);
  ASSERT_EQ(Control->ImagePath(), shots);
  RecordEvents();
  // At the recording's own pace: its screenshot comes 5.2 s after MPlayer's start, and the control takes
  // screenshot lines only once it has seen MPlayer read its input, which a tick of a loaded machine
  // may see late; a faster replay put the screenshot in the same read as the next file's start.
  PlayFake("--replay " + Transcript("main_avi_default") + " --time-scale 1");
  Control->SetVolume(80);
  ASSERT_TRUE(Control->VolumeQueryPending());
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("stop") > 0; }, 30s));

  // The transcript prints the failure three times; only the first answers a pending query.
  EXPECT_EQ(Control->Volume(), 0);
  EXPECT_FALSE(Control->VolumeQueryPending());
  EXPECT_EQ(CountInLists(ErrorLists, kVolumeFailure), 2);
  EXPECT_TRUE(AnyListHolds(FeedbackLists, "ANS_ERROR=PROPERTY_UNAVAILABLE"));

  // The screenshot MPlayer reported exists in the working directory.
  EXPECT_EQ(CountEvents("grab " + shots + "/shot0001.png"), 1);
  EXPECT_EQ(Control->LastImageFilename(), shots + "/shot0001.png");
  EXPECT_FALSE(AnyListHolds(FeedbackLists, "*** screenshot 'shot0001.png' ***"));
  EXPECT_FALSE(AnyListHolds(FeedbackLists, "sending VFCTRL_SCREENSHOT!"));
  // The loadfile near the end starts playback a second time.
  EXPECT_EQ(CountEvents("play"), 2);
  EXPECT_EQ(CountEvents("stop"), 1);
}

TEST_F(ControlReplay, FailedFileStopsWithoutOnPlay) {
  struct TCase {
    std::string scenario;
    std::string reason;  // on standard error only
  };
  const TCase cases[] = {
      {"missing_file_pulse", "File not found: '/home/viewer/Videos/samples/does-not-exist.avi'"},
      {"notmedia_pulse", "LAVF_header: av_open_input_stream() failed"},
  };
  ShowInForm();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.scenario);
    Events.clear();
    FeedbackLists.clear();
    ErrorLists.clear();
    RecordEvents();
    std::vector<float> durations;
    Control->OnFeedback = [&, record = Control->OnFeedback](toolkit::TObject* sender, toolkit::TStringList& lines) {
      durations.push_back(Control->Duration());
      record(sender, lines);
    };
    PlayFake("--replay " + Transcript(c.scenario) + " --time-scale 1");
    ASSERT_TRUE(WaitUntil([&] { return CountEvents("stop") > 0; }, 30s));

    EXPECT_EQ(CountEvents("play"), 0);
    EXPECT_EQ(CountEvents("stop"), 1);
    EXPECT_EQ(Events.back(), "stop");
    EXPECT_TRUE(AnyListHolds(ErrorLists, c.reason));
    EXPECT_TRUE(AnyListHolds(FeedbackLists, "ID_EXIT=EOF"));
    // The first list is Play's command line, handed over before the playback state is reset.
    ASSERT_GE(durations.size(), 2u);
    EXPECT_TRUE(std::all_of(durations.begin() + 1, durations.end(), [](float d) { return d == -1.0f; }));
    EXPECT_EQ(Control->Duration(), -1.0f);
  }
}

TEST_F(ControlReplay, ScreenshotLinesRaiseOnGrabImageForImagesThatExist) {
  ShowInForm();
  const std::string shots = std::filesystem::canonical(Dir.Path()).string();
  std::ofstream(shots + "/shot0001.png") << "png";
  std::ofstream(shots + "/shot0003.png") << "png";
  Control->SetImagePath(shots);
  RecordEvents();
  // MPlayer writes its screenshot lines once it plays and has taken the command; here the fake answers
  // the command with them.
  const std::string lines[] = {"sending VFCTRL_SCREENSHOT!", "*** screenshot 'shot0001.png' ***",
                               "*** screenshot 'shot0002.png' ***", "*** screenshot 'shot0003.png' ***",
                               "VO: [x11] 320x240"};
  std::string options = "--print ID_LENGTH=3.5 --print \"Starting playback...\"";
  std::size_t bytes = 0;
  for (const std::string& line : lines) {
    options += " --reply \"screenshot 0\" \"" + line + "\"";
    bytes += line.size() + 1;
  }
  PlayFake(options + " " + RecordOption());
  Control->PollTimer()->SetEnabled(false);  // ticks run below once the lines are there
  ASSERT_TRUE(WaitUntil([&] { return Control->PlayerProcess()->OutputAvailable() > 0; }));
  Control->PollTimerTick(nullptr);
  ASSERT_EQ(Control->Duration(), 3.5f);
  Control->GrabImage();
  ASSERT_TRUE(WaitUntil([&] { return Control->PlayerProcess()->OutputAvailable() >= bytes; }));
  Events.clear();

  Control->PollTimerTick(nullptr);
  // The walk runs from the latest line back; the missing image raises nothing.
  EXPECT_EQ(Events, (std::vector<std::string>{"grab " + shots + "/shot0003.png", "grab " + shots + "/shot0001.png",
                                              "feedback"}));
  EXPECT_EQ(Control->LastImageFilename(), shots + "/shot0001.png");
  EXPECT_EQ(Control->OutputLines()->Items(), std::vector<std::string>{"VO: [x11] 320x240"});
}

}  // namespace
}  // namespace controltest
