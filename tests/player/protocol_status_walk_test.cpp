// The walk over one read of MPlayer's standard output: what it takes into the playback fields,
// which lines it removes, and what it asks of the control through the sink.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "player/status_walk.h"

namespace player {

// Readable failure messages for whole-status comparisons.
void PrintTo(const PlaybackStatus& s, std::ostream* os) {
  *os << "{Position=" << s.Position << " LastTimeAnswer='" << s.LastTimeAnswer
      << "' TimeQueryPending=" << s.TimeQueryPending << " unanswered=" << s.TimeQueriesUnanswered
      << " stale=" << s.StaleTimeAnswers << " VolumeQueryPending=" << s.VolumeQueryPending
      << " StartTime=" << s.StartTime << " Duration=" << s.Duration << " Volume=" << s.Volume << " Paused=" << s.Paused
      << " Video={'" << s.VideoInfo.Codec << "' '" << s.VideoInfo.Format << "' " << s.VideoInfo.Width << "x"
      << s.VideoInfo.Height << " fps=" << s.VideoInfo.Fps << " br=" << s.VideoInfo.Bitrate << "} Audio={'"
      << s.AudioInfo.Codec << "' '" << s.AudioInfo.Format << "' br=" << s.AudioInfo.Bitrate
      << " nch=" << s.AudioInfo.Channels << " rate=" << s.AudioInfo.SampleRate << "}}";
}

}  // namespace player

namespace {

using player::PlaybackStatus;
using player::StatusWalkSink;
using Lines = std::vector<std::string>;
using Calls = std::vector<std::string>;

// Records the calls in order; answers each screenshot with the next scripted reply (Continue when
// the script is used up).
class RecordingSink : public StatusWalkSink {
 public:
  void SendPauseQuery() override { calls.push_back("pause-query"); }
  Next Screenshot(std::string_view imageName) override {
    calls.push_back("screenshot:" + std::string(imageName));
    if (replies.empty()) return Next::Continue;
    const Next next = replies.front();
    replies.pop_front();
    return next;
  }
  Calls calls;
  std::deque<Next> replies;
};

// The fields as a launch leaves them, with a volume the window set and values of a previous media.
PlaybackStatus Launched() {
  PlaybackStatus s;
  s.Duration = -1.0f;
  s.Volume = 150;
  s.VideoInfo.Codec = "oldcodec";
  s.AudioInfo.Codec = "oldaudio";
  s.AudioInfo.Channels = 6;
  s.AudioInfo.SampleRate = 48000;
  return s;
}

using Change = std::function<void(PlaybackStatus&)>;

struct WalkCase {
  const char* name;
  Lines read;
  Change before;     // the fields before the walk, on top of Launched()
  Change after;      // what the walk changes
  Lines remaining;   // OutputLines after the walk
  Calls calls = {};  // sink calls, in order
  bool started = false;
  bool exited = false;
  player::WalkOptions options = {true, true};
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

void Nothing(PlaybackStatus&) {}
void TimeQuerySent(PlaybackStatus& s) { s.TimeQueryPending = true; }

class WalkOutputLinesTest : public testing::TestWithParam<WalkCase> {};

TEST_P(WalkOutputLinesTest, AppliesTheRead) {
  const WalkCase& c = GetParam();
  PlaybackStatus status = Launched();
  c.before(status);
  PlaybackStatus expected = status;
  c.after(expected);

  Lines lines = c.read;
  RecordingSink sink;
  const player::WalkResult result = player::WalkOutputLines(lines, status, c.options, sink);

  EXPECT_EQ(status, expected);
  EXPECT_EQ(lines, c.remaining);
  EXPECT_EQ(sink.calls, c.calls);
  EXPECT_EQ(result.Started, c.started);
  EXPECT_EQ(result.Exited, c.exited);
  EXPECT_FALSE(result.Abandoned);
}

const Lines kIdentification = {"ID_VIDEO_CODEC=FFODIVX",  "ID_VIDEO_FORMAT=FMP4",    "ID_VIDEO_BITRATE=194848",
                               "ID_VIDEO_WIDTH=320",      "ID_VIDEO_HEIGHT=240",     "ID_VIDEO_FPS=25.000",
                               "ID_AUDIO_FORMAT=85",      "ID_AUDIO_BITRATE=127992", "ID_AUDIO_RATE=0",
                               "ID_AUDIO_NCH=0",          "ID_START_TIME=0.50",      "ID_LENGTH=5.04",
                               "ID_AUDIO_BITRATE=128000", "ID_AUDIO_RATE=44100",     "ID_AUDIO_NCH=2",
                               "ID_AUDIO_CODEC=MPG123",   "Starting playback..."};

INSTANTIATE_TEST_SUITE_P(
    Table, WalkOutputLinesTest,
    testing::Values(
        WalkCase{"EmptyRead", {}, Nothing, Nothing, {}},
        WalkCase{"IdentificationLatestLineWinsAndAllStay",
                 kIdentification,
                 Nothing,
                 [](PlaybackStatus& s) {
                   s.VideoInfo = {"ffodivx", "fmp4", 320, 240, 25.0f, 194848};
                   s.AudioInfo = {"mpg123", "85", 128000.0f, 2, 44100};
                   s.StartTime = 0.5f;
                   s.Duration = 5.04f;
                 },
                 kIdentification,
                 {},
                 true},
        WalkCase{"StartingPlaybackWithoutOnPlay",
                 {"Starting playback..."},
                 Nothing,
                 Nothing,
                 {"Starting playback..."},
                 {},
                 false,
                 false,
                 {false, true}},
        WalkCase{"KeysInAnyLetterCaseValuesLowerCased",
                 {"id_Video_Codec=FFH264", "Id_VIDEO_format=H264", "aNs_PaUsE=YES"},
                 Nothing,
                 [](PlaybackStatus& s) {
                   s.VideoInfo.Codec = "ffh264";
                   s.VideoInfo.Format = "h264";
                   s.Paused = true;
                 },
                 {"id_Video_Codec=FFH264", "Id_VIDEO_format=H264", "aNs_PaUsE=YES"}},
        WalkCase{"TwoVolumeAnswersBothRemovedLaterKept",
                 {"a", "ANS_volume=150.000000", "b", "ANS_volume=79.000000", "c"},
                 [](PlaybackStatus& s) { s.VolumeQueryPending = true; },
                 [](PlaybackStatus& s) {
                   s.Volume = 79;
                   s.VolumeQueryPending = false;
                 },
                 {"a", "b", "c"}},
        WalkCase{"VolumeAnswerUnaskedStillTaken",
                 {"ANS_VOLUME=49.5"},
                 Nothing,
                 [](PlaybackStatus& s) { s.Volume = 50; },
                 {}},
        WalkCase{
            "VolumeUnreadableGives100", {"ANS_volume=79,0"}, Nothing, [](PlaybackStatus& s) { s.Volume = 100; }, {}},
        WalkCase{"TwoTimeAnswersLaterTakenEarlierStays",
                 {"ANS_TIME_POSITION=1.0", "x", "ANS_TIME_POSITION=1.5"},
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = true;
                   s.LastTimeAnswer = "1.0";
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = false;
                   s.LastTimeAnswer = "1.5";
                   s.Position = 1.5f;
                 },
                 {"ANS_TIME_POSITION=1.0", "x"}},
        WalkCase{"RepeatedTimeAnswerAsksForPause",
                 {"ANS_TIME_POSITION=2.4"},
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = true;
                   s.LastTimeAnswer = "2.4";
                   s.Position = 2.4f;
                 },
                 [](PlaybackStatus& s) { s.TimeQueryPending = false; },
                 {},
                 {"pause-query"}},
        WalkCase{"EmptyTimeAnswerRightAfterLaunchIsARepeat",
                 {"ANS_TIME_POSITION="},
                 TimeQuerySent,
                 [](PlaybackStatus& s) { s.TimeQueryPending = false; },
                 {},
                 {"pause-query"}},
        // A seek (the position setter) marked the one unanswered query stale: its answer tells where
        // the player was before the seek and is not taken, not even as a repeat asking for pause.
        WalkCase{"AnswerAskedBeforeTheSeekIsNotTaken",
                 {"ANS_TIME_POSITION=2.6"},
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = true;
                   s.TimeQueriesUnanswered = 1;
                   s.StaleTimeAnswers = 1;
                   s.LastTimeAnswer = "2.6";
                   s.Position = 60.0f;
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueriesUnanswered = 0;
                   s.StaleTimeAnswers = 0;
                 },
                 {"ANS_TIME_POSITION=2.6"}},
        WalkCase{"StaleAnswerThenTheNextOneInTheSameReadIsTaken",
                 {"ANS_TIME_POSITION=2.6", "x", "ANS_TIME_POSITION=60.0"},
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = true;
                   s.TimeQueriesUnanswered = 2;
                   s.StaleTimeAnswers = 1;
                   s.LastTimeAnswer = "2.1";
                   s.Position = 60.0f;
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueriesUnanswered = 0;
                   s.StaleTimeAnswers = 0;
                   s.TimeQueryPending = false;
                   s.LastTimeAnswer = "60.0";
                 },
                 {"ANS_TIME_POSITION=2.6", "x"}},
        WalkCase{"EveryAnswerOfTheReadStaleNoneTaken",
                 {"ANS_TIME_POSITION=2.1", "ANS_TIME_POSITION=2.6"},
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = true;
                   s.TimeQueriesUnanswered = 3;
                   s.StaleTimeAnswers = 2;
                   s.Position = 61.0f;
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueriesUnanswered = 1;
                   s.StaleTimeAnswers = 0;
                 },
                 {"ANS_TIME_POSITION=2.1", "ANS_TIME_POSITION=2.6"}},
        // More answers than counted queries (a query sent by hand): the counts stop at 0.
        WalkCase{"AnswersBeyondTheCountedQueriesAreTaken",
                 {"ANS_TIME_POSITION=4.0", "ANS_TIME_POSITION=4.5"},
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = true;
                   s.TimeQueriesUnanswered = 1;
                   s.StaleTimeAnswers = 1;
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueriesUnanswered = 0;
                   s.StaleTimeAnswers = 0;
                   s.TimeQueryPending = false;
                   s.LastTimeAnswer = "4.5";
                   s.Position = 4.5f;
                 },
                 {"ANS_TIME_POSITION=4.0"}},
        WalkCase{"TimeAnswerWithoutOnPlayingStays",
                 {"ANS_TIME_POSITION=3.0"},
                 TimeQuerySent,
                 Nothing,
                 {"ANS_TIME_POSITION=3.0"},
                 {},
                 false,
                 false,
                 {true, false}},
        WalkCase{"TimeAnswerWithoutPendingQueryStays",
                 {"ANS_TIME_POSITION=3.0"},
                 Nothing,
                 Nothing,
                 {"ANS_TIME_POSITION=3.0"}},
        WalkCase{"PositionCountsFromStartTime",
                 {"ANS_TIME_POSITION=1.3"},
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = true;
                   s.StartTime = 0.5f;
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = false;
                   s.LastTimeAnswer = "1.3";
                   s.Position = static_cast<float>(1.3 - 0.5);
                 },
                 {}},
        // Rounding the answer to float first would give 1.1920929e-07.
        WalkCase{"PositionRoundedOnceAfterTheSubtraction",
                 {"ANS_TIME_POSITION=1.0000001"},
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = true;
                   s.StartTime = 1.0f;
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = false;
                   s.LastTimeAnswer = "1.0000001";
                   s.Position = static_cast<float>(1.0000001 - 1.0);
                 },
                 {}},
        WalkCase{
            "UnreadableNumbersGiveTheirDefaults",
            {"ID_LENGTH=", "ID_START_TIME=abc", "ID_VIDEO_FPS=25,000", "ID_VIDEO_WIDTH=32o", "ID_AUDIO_BITRATE=12.5"},
            [](PlaybackStatus& s) {
              s.Duration = 3.0f;
              s.StartTime = 1.0f;
              s.VideoInfo.Fps = 30.0f;
              s.VideoInfo.Width = 640;
              s.AudioInfo.Bitrate = 1.0f;
            },
            [](PlaybackStatus& s) {
              s.Duration = -1.0f;
              s.StartTime = 0.0f;
              s.VideoInfo.Fps = 0.0f;
              s.VideoInfo.Width = 0;
              s.AudioInfo.Bitrate = 0.0f;
            },
            {"ID_LENGTH=", "ID_START_TIME=abc", "ID_VIDEO_FPS=25,000", "ID_VIDEO_WIDTH=32o", "ID_AUDIO_BITRATE=12.5"}},
        WalkCase{"PauseAnswerLatestWins",
                 {"ANS_pause=yes", "ANS_pause=no"},
                 [](PlaybackStatus& s) { s.Paused = true; },
                 [](PlaybackStatus& s) { s.Paused = false; },
                 {"ANS_pause=yes", "ANS_pause=no"}},
        WalkCase{"PauseOtherValueClears",
                 {"ANS_pause=1"},
                 [](PlaybackStatus& s) { s.Paused = true; },
                 [](PlaybackStatus& s) { s.Paused = false; },
                 {"ANS_pause=1"}},
        WalkCase{"ExitLineStaysAndFlags",
                 {"", "Exiting... (Quit)", "ID_EXIT=QUIT"},
                 Nothing,
                 Nothing,
                 {"", "Exiting... (Quit)", "ID_EXIT=QUIT"},
                 {},
                 false,
                 true},
        WalkCase{"ExitWithEmptyValue", {"ANS_exit="}, Nothing, Nothing, {"ANS_exit="}, {}, false, true},
        WalkCase{"ScreenshotLinesRemovedLatestFirst",
                 {"sending VFCTRL_SCREENSHOT!", "*** screenshot 'shot0001.png' ***", "x", "SENDING vfctrl_screenshot!",
                  "*** SCREENSHOT 'shot0002.PNG' ***"},
                 Nothing,
                 Nothing,
                 {"x"},
                 {"screenshot:shot0002.png", "screenshot:shot0001.png"}},
        WalkCase{"ScreenshotWithoutDotGivesEmptyName",
                 {"*** screenshot 'shot0001' ***"},
                 Nothing,
                 Nothing,
                 {},
                 {"screenshot:"}},
        WalkCase{"ScreenshotLineTakenWithoutAnyEventAssigned",
                 {"*** screenshot 'a.png' ***"},
                 Nothing,
                 Nothing,
                 {},
                 {"screenshot:a.png"},
                 false,
                 false,
                 {false, false}},
        WalkCase{"NotAnswerLinesStay",
                 {"", "ID_LENGTH", "=5", "ANS_=5", "ID_=", "ANS_ERROR=PROPERTY_UNAVAILABLE", " ID_LENGTH=9",
                  "ID_LENGTH =9", "\x1b[KVolume: 79 %"},
                 Nothing,
                 Nothing,
                 {"", "ID_LENGTH", "=5", "ANS_=5", "ID_=", "ANS_ERROR=PROPERTY_UNAVAILABLE", " ID_LENGTH=9",
                  "ID_LENGTH =9", "\x1b[KVolume: 79 %"}},
        WalkCase{"OtherLinesKeepTheirOrderAroundRemovedOnes",
                 {"ANS_volume=1", "1", "sending vfctrl_screenshot!", "2", "ANS_TIME_POSITION=4.1", "3", "ANS_volume=2"},
                 TimeQuerySent,
                 [](PlaybackStatus& s) {
                   s.Volume = 2;
                   s.TimeQueryPending = false;
                   s.LastTimeAnswer = "4.1";
                   s.Position = 4.1f;
                 },
                 {"1", "2", "3"}}),
    [](const testing::TestParamInfo<WalkCase>& test_param) { return std::string(test_param.param.name); });

TEST(WalkOutputLinesSinkTest, FinishStopsTheWalkAndStillRemovesConsumedLines) {
  Lines lines = {"ID_LENGTH=5.04", "*** screenshot 'b.png' ***", "*** screenshot 'a.png' ***", "ANS_volume=80", "tail"};
  PlaybackStatus status = Launched();
  RecordingSink sink;
  sink.replies = {StatusWalkSink::Next::Continue, StatusWalkSink::Next::Finish};

  const player::WalkResult result = player::WalkOutputLines(lines, status, {true, true}, sink);

  EXPECT_FALSE(result.Abandoned);
  EXPECT_EQ(sink.calls, (Calls{"screenshot:a.png", "screenshot:b.png"}));
  EXPECT_EQ(lines, (Lines{"ID_LENGTH=5.04", "tail"}));
  EXPECT_EQ(status.Volume, 80);
  EXPECT_EQ(status.Duration, -1.0f) << "lines before the finishing one are not taken";
}

TEST(WalkOutputLinesSinkTest, AbandonTouchesNothingMore) {
  Lines lines = {"ID_LENGTH=5.04", "*** screenshot 'a.png' ***", "ANS_volume=80", "Starting playback..."};
  const Lines asRead = lines;
  PlaybackStatus status = Launched();
  RecordingSink sink;
  sink.replies = {StatusWalkSink::Next::Abandon};

  const player::WalkResult result = player::WalkOutputLines(lines, status, {true, true}, sink);

  EXPECT_TRUE(result.Abandoned);
  EXPECT_TRUE(result.Started);
  EXPECT_EQ(sink.calls, (Calls{"screenshot:a.png"}));
  EXPECT_EQ(lines, asRead) << "no line is removed after an abandon";
  EXPECT_EQ(status.Duration, -1.0f);
}

TEST(WalkOutputLinesTest, LargeReadKeepsEveryOrdinaryLineInOrder) {
  Lines lines;
  Lines expected;
  for (int i = 0; i < 20000; ++i) {
    lines.push_back(i % 2 == 0 ? "ANS_volume=" + std::to_string(i % 200) : "line " + std::to_string(i));
    if (i % 2 != 0) expected.push_back(lines.back());
  }
  PlaybackStatus status = Launched();
  RecordingSink sink;
  player::WalkOutputLines(lines, status, {true, true}, sink);
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(status.Volume, 19998 % 200);
}

}  // namespace
