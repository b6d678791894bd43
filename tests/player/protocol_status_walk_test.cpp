// The walk over one read of MPlayer's standard output: what it takes into the playback fields,
// which lines it removes, and what it asks of the control through the sink.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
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
      << " volumeQueries=" << s.VolumeQueriesUnanswered << " pauseQueries=" << s.PauseQueriesUnanswered
      << " playing=" << (s.Phase == OpenPhase::Playing) << " opened='" << s.OpenedName << "'"
      << " StartTime=" << s.StartTime << " Duration=" << s.Duration << " Volume=" << s.Volume << " Paused=" << s.Paused
      << " Video={'" << s.VideoInfo.Codec << "' '" << s.VideoInfo.Format << "' " << s.VideoInfo.Width << "x"
      << s.VideoInfo.Height << " fps=" << s.VideoInfo.Fps << " br=" << s.VideoInfo.Bitrate << "} Audio={'"
      << s.AudioInfo.Codec << "' '" << s.AudioInfo.Format << "' br=" << s.AudioInfo.Bitrate
      << " nch=" << s.AudioInfo.Channels << " rate=" << s.AudioInfo.SampleRate << "} ClipInfo={";
  for (const TClipInfo& entry : s.ClipInfo) *os << "'" << entry.Name << "'='" << entry.Value << "' ";
  *os << "}";
  *os << " audio tracks=" << s.Streams.AudioTracks.size() << " subtitle tracks=" << s.Streams.SubtitleTracks.size()
      << " subtitle files=" << s.Streams.SubtitleFiles.size() << " chapters=" << s.Streams.Chapters.size()
      << " stream lines open=" << s.StreamLinesOpen << " opening files=" << s.OpeningSubtitleFiles.size()
      << " pending loads=" << s.PendingSubtitleLoads.size() << " stream queries={";
  for (const std::uint32_t count : s.StreamQueriesUnanswered) *os << count << " ";
  const player::TStreamChoices& c = s.Choices;
  *os << "} audio=" << c.AudioTrack.value_or(-99) << " source=" << c.SubtitleSource.value_or(-99)
      << " file=" << c.SubtitleFile.value_or(-99) << " track=" << c.SubtitleTrack.value_or(-99)
      << " visible=" << (c.SubtitlesVisible ? (*c.SubtitlesVisible ? "yes" : "no") : "?")
      << " delay=" << c.SubtitleDelay.value_or(-99.0f) << "}}";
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
  player::BeginOpen(s, "/v/clip.avi");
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
  // OnPlay and OnPlaying assigned, MPlayer's playback loop reached.
  player::WalkOptions options = {true, true, true};
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

void Nothing(PlaybackStatus&) {}
void Playing(PlaybackStatus& s) { s.Phase = player::OpenPhase::Playing; }
// A line that MPlayer prints after the file's track and chapter lines came: none of those counts now.
void StreamLinesOver(PlaybackStatus& s) { s.StreamLinesOpen = false; }
// MPlayer plays; one time query is unanswered.
void PlayingWithTimeQuery(PlaybackStatus& s) {
  Playing(s);
  player::TimeQuerySent(s);
}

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
                   Playing(s);
                   StreamLinesOver(s);
                 },
                 kIdentification,
                 {},
                 true},
        WalkCase{"StartingPlaybackWithoutOnPlay",
                 {"Starting playback..."},
                 Nothing,
                 Playing,
                 {"Starting playback..."},
                 {},
                 false,
                 {false, true, true}},
        // MPlayer prints one start line for each file it opens.
        WalkCase{"StartLineWhilePlayingIsText", {"Starting playback..."}, Playing, Nothing, {"Starting playback..."}},
        WalkCase{"IdentificationKeysInAnyLetterCaseValuesLowerCased",
                 {"id_Video_Codec=FFH264", "Id_VIDEO_format=H264"},
                 Nothing,
                 [](PlaybackStatus& s) {
                   s.VideoInfo.Codec = "ffh264";
                   s.VideoInfo.Format = "h264";
                   StreamLinesOver(s);
                 },
                 {"id_Video_Codec=FFH264", "Id_VIDEO_format=H264"}},
        WalkCase{"AnswerKeysInAnyLetterCase",
                 {"aNs_PaUsE=YES", "ans_VOLUME=80"},
                 [](PlaybackStatus& s) {
                   Playing(s);
                   s.VolumeQueryPending = true;
                   player::VolumeQuerySent(s);
                   player::PauseQuerySent(s);
                 },
                 [](PlaybackStatus& s) {
                   s.Paused = true;
                   s.Volume = 80;
                   s.VolumeQueryPending = false;
                   s.VolumeQueriesUnanswered = 0;
                   s.PauseQueriesUnanswered = 0;
                 },
                 {"aNs_PaUsE=YES"}},
        WalkCase{"TwoVolumeAnswersBothRemovedLaterKept",
                 {"a", "ANS_volume=150.000000", "b", "ANS_volume=79.000000", "c"},
                 [](PlaybackStatus& s) {
                   Playing(s);
                   s.VolumeQueryPending = true;
                   player::VolumeQuerySent(s);
                   player::VolumeQuerySent(s);
                 },
                 [](PlaybackStatus& s) {
                   s.Volume = 79;
                   s.VolumeQueryPending = false;
                   s.VolumeQueriesUnanswered = 0;
                 },
                 {"a", "b", "c"}},
        // Only a query gets an answer; one nobody asked for came from elsewhere (a tag, a name).
        WalkCase{"VolumeAnswerUnaskedIsText", {"ANS_VOLUME=49.5"}, Playing, Nothing, {"ANS_VOLUME=49.5"}},
        WalkCase{"VolumeUnreadableGives100",
                 {"ANS_volume=79,0"},
                 [](PlaybackStatus& s) {
                   Playing(s);
                   player::VolumeQuerySent(s);
                 },
                 [](PlaybackStatus& s) {
                   s.Volume = 100;
                   s.VolumeQueriesUnanswered = 0;
                 },
                 {}},
        WalkCase{"TwoTimeAnswersLaterTakenEarlierStays",
                 {"ANS_TIME_POSITION=1.0", "x", "ANS_TIME_POSITION=1.5"},
                 [](PlaybackStatus& s) {
                   PlayingWithTimeQuery(s);
                   player::TimeQuerySent(s);
                   s.LastTimeAnswer = "1.0";
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueriesUnanswered = 0;
                   s.TimeQueryPending = false;
                   s.LastTimeAnswer = "1.5";
                   s.Position = 1.5f;
                 },
                 {"ANS_TIME_POSITION=1.0", "x"}},
        WalkCase{"RepeatedTimeAnswerAsksForPause",
                 {"ANS_TIME_POSITION=2.4"},
                 [](PlaybackStatus& s) {
                   PlayingWithTimeQuery(s);
                   s.LastTimeAnswer = "2.4";
                   s.Position = 2.4f;
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = false;
                   s.TimeQueriesUnanswered = 0;
                 },
                 {},
                 {"pause-query"}},
        WalkCase{"EmptyTimeAnswerRightAfterLaunchIsARepeat",
                 {"ANS_TIME_POSITION="},
                 PlayingWithTimeQuery,
                 [](PlaybackStatus& s) {
                   s.TimeQueryPending = false;
                   s.TimeQueriesUnanswered = 0;
                 },
                 {},
                 {"pause-query"}},
        // A seek (the position setter) marked the one unanswered query stale: its answer tells where
        // the player was before the seek and is not taken, not even as a repeat asking for pause.
        WalkCase{"AnswerAskedBeforeTheSeekIsNotTaken",
                 {"ANS_TIME_POSITION=2.6"},
                 [](PlaybackStatus& s) {
                   Playing(s);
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
                   Playing(s);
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
                   Playing(s);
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
        // More answers than queries: one answer per query, in order; the others did not come from a
        // query of ours, so they are text.
        WalkCase{"AnswersBeyondTheCountedQueriesAreText",
                 {"ANS_TIME_POSITION=4.0", "ANS_TIME_POSITION=4.5"},
                 [](PlaybackStatus& s) {
                   PlayingWithTimeQuery(s);
                   s.StaleTimeAnswers = 1;
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueriesUnanswered = 0;
                   s.StaleTimeAnswers = 0;
                 },
                 {"ANS_TIME_POSITION=4.0", "ANS_TIME_POSITION=4.5"}},
        WalkCase{"TimeAnswerWithoutOnPlayingStays",
                 {"ANS_TIME_POSITION=3.0"},
                 PlayingWithTimeQuery,
                 [](PlaybackStatus& s) { s.TimeQueriesUnanswered = 0; },
                 {"ANS_TIME_POSITION=3.0"},
                 {},
                 false,
                 {true, false, true}},
        WalkCase{"TimeAnswerWithoutPendingQueryStays",
                 {"ANS_TIME_POSITION=3.0"},
                 Playing,
                 Nothing,
                 {"ANS_TIME_POSITION=3.0"}},
        WalkCase{"PositionCountsFromStartTime",
                 {"ANS_TIME_POSITION=1.3"},
                 [](PlaybackStatus& s) {
                   PlayingWithTimeQuery(s);
                   s.StartTime = 0.5f;
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueriesUnanswered = 0;
                   s.TimeQueryPending = false;
                   s.LastTimeAnswer = "1.3";
                   s.Position = static_cast<float>(1.3 - 0.5);
                 },
                 {}},
        // Rounding the answer to float first would give 1.1920929e-07.
        WalkCase{"PositionRoundedOnceAfterTheSubtraction",
                 {"ANS_TIME_POSITION=1.0000001"},
                 [](PlaybackStatus& s) {
                   PlayingWithTimeQuery(s);
                   s.StartTime = 1.0f;
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueriesUnanswered = 0;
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
              StreamLinesOver(s);
            },
            {"ID_LENGTH=", "ID_START_TIME=abc", "ID_VIDEO_FPS=25,000", "ID_VIDEO_WIDTH=32o", "ID_AUDIO_BITRATE=12.5"}},
        WalkCase{"PauseAnswerLatestWins",
                 {"ANS_pause=yes", "ANS_pause=no"},
                 [](PlaybackStatus& s) {
                   Playing(s);
                   s.Paused = true;
                   player::PauseQuerySent(s);
                   player::PauseQuerySent(s);
                 },
                 [](PlaybackStatus& s) {
                   s.Paused = false;
                   s.PauseQueriesUnanswered = 0;
                 },
                 {"ANS_pause=yes", "ANS_pause=no"}},
        WalkCase{"PauseOtherValueClears",
                 {"ANS_pause=1"},
                 [](PlaybackStatus& s) {
                   Playing(s);
                   s.Paused = true;
                   player::PauseQuerySent(s);
                 },
                 [](PlaybackStatus& s) {
                   s.Paused = false;
                   s.PauseQueriesUnanswered = 0;
                 },
                 {"ANS_pause=1"}},
        // The end is the process's own: MPlayer's exit line changes nothing and is passed on.
        WalkCase{"ExitLineIsText",
                 {"", "Exiting... (Quit)", "ID_EXIT=QUIT", "ANS_exit="},
                 Playing,
                 Nothing,
                 {"", "Exiting... (Quit)", "ID_EXIT=QUIT", "ANS_exit="}},
        WalkCase{"ScreenshotLinesRemovedLatestFirst",
                 {"sending VFCTRL_SCREENSHOT!", "*** screenshot 'shot0001.png' ***", "x", "SENDING vfctrl_screenshot!",
                  "*** SCREENSHOT 'shot0002.PNG' ***"},
                 Playing,
                 Nothing,
                 {"x"},
                 {"screenshot:shot0002.png", "screenshot:shot0001.png"}},
        WalkCase{"ScreenshotWithoutDotGivesEmptyName",
                 {"*** screenshot 'shot0001' ***"},
                 Playing,
                 Nothing,
                 {},
                 {"screenshot:"}},
        WalkCase{"ScreenshotLineTakenWithoutAnyEventAssigned",
                 {"*** screenshot 'a.png' ***"},
                 Playing,
                 Nothing,
                 {},
                 {"screenshot:a.png"},
                 false,
                 {false, false, true}},
        WalkCase{"NotAnswerLinesStay",
                 {"", "ID_LENGTH", "=5", "ANS_=5", "ID_=", "ANS_ERROR=PROPERTY_UNAVAILABLE", " ID_LENGTH=9",
                  "ID_LENGTH =9", "\x1b[KVolume: 79 %"},
                 Nothing,
                 Nothing,
                 {"", "ID_LENGTH", "=5", "ANS_=5", "ID_=", "ANS_ERROR=PROPERTY_UNAVAILABLE", " ID_LENGTH=9",
                  "ID_LENGTH =9", "\x1b[KVolume: 79 %"}},
        WalkCase{"OtherLinesKeepTheirOrderAroundRemovedOnes",
                 {"ANS_volume=1", "1", "sending vfctrl_screenshot!", "2", "ANS_TIME_POSITION=4.1", "3", "ANS_volume=2"},
                 [](PlaybackStatus& s) {
                   PlayingWithTimeQuery(s);
                   player::VolumeQuerySent(s);
                   player::VolumeQuerySent(s);
                 },
                 [](PlaybackStatus& s) {
                   s.Volume = 2;
                   s.VolumeQueriesUnanswered = 0;
                   s.TimeQueriesUnanswered = 0;
                   s.TimeQueryPending = false;
                   s.LastTimeAnswer = "4.1";
                   s.Position = 4.1f;
                 },
                 {"1", "2", "3"}}),
    [](const testing::TestParamInfo<WalkCase>& test_param) { return std::string(test_param.param.name); });

TEST(WalkOutputLinesSinkTest, FinishStopsTheWalkAndStillRemovesConsumedLines) {
  Lines lines = {"ID_LENGTH=5.04",
                 "Starting playback...",
                 "*** screenshot 'b.png' ***",
                 "*** screenshot 'a.png' ***",
                 "ANS_volume=80",
                 "tail"};
  PlaybackStatus status = Launched();
  player::VolumeQuerySent(status);
  RecordingSink sink;
  sink.replies = {StatusWalkSink::Next::Continue, StatusWalkSink::Next::Finish};

  const player::WalkResult result = player::WalkOutputLines(lines, status, {true, true, true}, sink);

  EXPECT_FALSE(result.Abandoned);
  EXPECT_TRUE(result.Started);
  EXPECT_EQ(sink.calls, (Calls{"screenshot:a.png", "screenshot:b.png"}));
  EXPECT_EQ(lines, (Lines{"ID_LENGTH=5.04", "Starting playback...", "tail"}));
  EXPECT_EQ(status.Volume, 80) << "answers are settled for the whole read";
  EXPECT_EQ(status.Duration, -1.0f) << "lines before the finishing one are not taken";
}

TEST(WalkOutputLinesSinkTest, AbandonTouchesNothingMore) {
  Lines lines = {"ID_LENGTH=5.04", "Starting playback...", "*** screenshot 'a.png' ***", "ANS_volume=80"};
  const Lines asRead = lines;
  PlaybackStatus status = Launched();
  player::VolumeQuerySent(status);
  RecordingSink sink;
  sink.replies = {StatusWalkSink::Next::Abandon};

  const player::WalkResult result = player::WalkOutputLines(lines, status, {true, true, true}, sink);

  EXPECT_TRUE(result.Abandoned);
  EXPECT_TRUE(result.Started);
  EXPECT_EQ(sink.calls, (Calls{"screenshot:a.png"}));
  EXPECT_EQ(lines, asRead) << "no line is removed after an abandon";
  EXPECT_EQ(status.Duration, -1.0f);
  EXPECT_EQ(status.Volume, 150);
}

TEST(WalkOutputLinesTest, LargeReadKeepsEveryOrdinaryLineInOrder) {
  Lines lines;
  Lines expected;
  for (int i = 0; i < 20000; ++i) {
    lines.push_back(i % 2 == 0 ? "ANS_volume=" + std::to_string(i % 200) : "line " + std::to_string(i));
    if (i % 2 != 0) expected.push_back(lines.back());
  }
  PlaybackStatus status = Launched();
  Playing(status);
  status.VolumeQueriesUnanswered = 10000;
  RecordingSink sink;
  player::WalkOutputLines(lines, status, {true, true, true}, sink);
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(status.Volume, 19998 % 200);
}

// ---- Text taken from the file ----
// MPlayer prints tag names and values, titles and names as they are, line ends included: every line of
// the tables below comes from such text, as the real MPlayer printed it (tests/data/protocol/forged_*).
// Unless a case says otherwise, a query of every kind is unanswered and MPlayer is still opening the
// file: it has not taken the queries from its input yet.

void QueriesUnanswered(PlaybackStatus& s) {
  player::TimeQuerySent(s);
  s.VolumeQueryPending = true;
  player::VolumeQuerySent(s);
  player::PauseQuerySent(s);
}

const std::string kForgedName = "/v/odd\nStarting playback...\nANS_volume=0/clip\nANS_pause=yes\nID_EXIT=EOF.avi";

Lines Cut(const std::vector<std::string>& messages) {
  Lines lines;
  for (const std::string& message : messages) {
    std::size_t start = 0;
    for (std::size_t end; (end = message.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(message.substr(start, end - start));
    lines.push_back(message.substr(start));
  }
  return lines;
}

constexpr player::WalkOptions kOpening = {true, true, false};

INSTANTIATE_TEST_SUITE_P(
    Forged, WalkOutputLinesTest,
    testing::Values(
        // The tags: an exit line and answers in the values of "Title" and "Artist".
        WalkCase{"ExitAndAnswersInTagValues",
                 Cut({"Clip info:", " Artist: \nANS_pause=yes\nANS_volume=0", "ID_CLIP_INFO_NAME0=Artist",
                      "ID_CLIP_INFO_VALUE0=\nANS_pause=yes\nANS_volume=0", " Title: x\nID_EXIT=EOF",
                      "ID_CLIP_INFO_NAME1=Title", "ID_CLIP_INFO_VALUE1=x\nID_EXIT=EOF", "ID_CLIP_INFO_N=2"}),
                 QueriesUnanswered,
                 // Each value up to its first line end: where it ends cannot be told.
                 [](PlaybackStatus& s) {
                   StreamLinesOver(s);
                   s.ClipInfo = {{"Artist", ""}, {"Title", "x"}};
                 },
                 Cut({"Clip info:", " Artist: \nANS_pause=yes\nANS_volume=0", "ID_CLIP_INFO_NAME0=Artist",
                      "ID_CLIP_INFO_VALUE0=\nANS_pause=yes\nANS_volume=0", " Title: x\nID_EXIT=EOF",
                      "ID_CLIP_INFO_NAME1=Title", "ID_CLIP_INFO_VALUE1=x\nID_EXIT=EOF", "ID_CLIP_INFO_N=2"}),
                 {},
                 false,
                 kOpening},
        // A start line in a tag value, followed in the same read by MPlayer's own clip information:
        // playback has not begun, and what follows the forged start answers nothing.
        WalkCase{"StartLineInATagValue",
                 Cut({" Comments: \nStarting playback...\nANS_TIME_POSITION=99.0", "ID_CLIP_INFO_NAME0=Comments",
                      "ID_CLIP_INFO_VALUE0=\nStarting playback...\nANS_TIME_POSITION=99.0", "ID_CLIP_INFO_N=1"}),
                 QueriesUnanswered,
                 [](PlaybackStatus& s) {
                   StreamLinesOver(s);
                   s.ClipInfo = {{"Comments", ""}};
                 },
                 Cut({" Comments: \nStarting playback...\nANS_TIME_POSITION=99.0", "ID_CLIP_INFO_NAME0=Comments",
                      "ID_CLIP_INFO_VALUE0=\nStarting playback...\nANS_TIME_POSITION=99.0", "ID_CLIP_INFO_N=1"}),
                 {},
                 false,
                 kOpening},
        // The name the control gave MPlayer, printed back three times while it opens the file.
        WalkCase{"LineEndsInTheFileName",
                 Cut({"Playing " + kForgedName + ".", "Load subtitles in /v/odd\nStarting playback...\nANS_volume=0/",
                      "ID_FILENAME=" + kForgedName}),
                 [](PlaybackStatus& s) {
                   player::BeginOpen(s, kForgedName);
                   QueriesUnanswered(s);
                 },
                 StreamLinesOver,
                 Cut({"Playing " + kForgedName + ".", "Load subtitles in /v/odd\nStarting playback...\nANS_volume=0/",
                      "ID_FILENAME=" + kForgedName}),
                 {},
                 false,
                 kOpening},
        // Once MPlayer plays, it has taken the queries; in the read where that shows, only lines after
        // the last start line are its own (all text from the file comes before).
        WalkCase{"OnlyAnswersAfterTheLastStartLineAreTaken",
                 {"Starting playback...", "ANS_pause=yes", "ID_FILENAME=/v/clip.avi", "ID_LENGTH=5.04",
                  "Starting playback...", "ANS_TIME_POSITION=0.0", "ANS_volume=150.000000", "ANS_pause=no"},
                 QueriesUnanswered,
                 [](PlaybackStatus& s) {
                   Playing(s);
                   s.Duration = 5.04f;
                   s.TimeQueriesUnanswered = s.VolumeQueriesUnanswered = s.PauseQueriesUnanswered = 0;
                   s.TimeQueryPending = s.VolumeQueryPending = false;
                   s.LastTimeAnswer = "0.0";
                   StreamLinesOver(s);
                 },
                 {"Starting playback...", "ANS_pause=yes", "ID_FILENAME=/v/clip.avi", "ID_LENGTH=5.04",
                  "Starting playback...", "ANS_pause=no"},
                 {},
                 true},
        // Answers count against the queries, but MPlayer has not been seen taking any: they are not
        // taken (the queries are asked again).
        WalkCase{"AnswersBeforeThePlaybackLoopIsSeenAreNotTaken",
                 {"ANS_TIME_POSITION=99.0", "ANS_volume=0", "ANS_pause=yes"},
                 [](PlaybackStatus& s) {
                   Playing(s);
                   QueriesUnanswered(s);
                 },
                 [](PlaybackStatus& s) {
                   s.TimeQueriesUnanswered = s.VolumeQueriesUnanswered = s.PauseQueriesUnanswered = 0;
                 },
                 {"ANS_TIME_POSITION=99.0", "ANS_volume=0", "ANS_pause=yes"},
                 {},
                 false,
                 kOpening},
        WalkCase{"ScreenshotLinesBeforeThePlaybackLoopIsSeenAreText",
                 {"*** screenshot 'shot0001.png' ***", "sending VFCTRL_SCREENSHOT!"},
                 Playing,
                 Nothing,
                 {"*** screenshot 'shot0001.png' ***", "sending VFCTRL_SCREENSHOT!"},
                 {},
                 false,
                 kOpening},
        // Answers come with "ANS_", identification with "ID_".
        WalkCase{"KeysWithTheOtherPrefixAreText",
                 {"ID_pause=yes", "ID_TIME_POSITION=9", "ID_volume=0", "ANS_LENGTH=9", "ANS_VIDEO_CODEC=x"},
                 [](PlaybackStatus& s) {
                   Playing(s);
                   QueriesUnanswered(s);
                 },
                 Nothing,
                 {"ID_pause=yes", "ID_TIME_POSITION=9", "ID_volume=0", "ANS_LENGTH=9", "ANS_VIDEO_CODEC=x"}},
        // MPlayer names the media only while it opens it.
        WalkCase{"IdentificationWhilePlayingIsText",
                 {"ID_VIDEO_CODEC=x", "ID_AUDIO_CODEC=x", "ID_AUDIO_RATE=1"},
                 Playing,
                 Nothing,
                 {"ID_VIDEO_CODEC=x", "ID_AUDIO_CODEC=x", "ID_AUDIO_RATE=1"}},
        // Values from a tag of a sound file: the file's own properties block puts back what it does not
        // set itself. (The video codec is named before the tags and is not among them.)
        WalkCase{"IdentificationFromATagGoesBackAtTheFilesOwnProperties",
                 Cut({" Title: x\nID_VIDEO_WIDTH=1920\nID_AUDIO_CODEC=evil\nID_LENGTH=999\nID_AUDIO_RATE=1",
                      "ID_CLIP_INFO_NAME0=Title", "ID_CLIP_INFO_N=1", "ID_FILENAME=/v/a.mp3", "ID_DEMUXER=audio",
                      "ID_AUDIO_FORMAT=85", "ID_AUDIO_BITRATE=128000", "ID_AUDIO_RATE=0", "ID_AUDIO_NCH=0",
                      "ID_START_TIME=0.00", "ID_LENGTH=5.04"}),
                 Nothing,
                 [](PlaybackStatus& s) {
                   s.ClipInfo = {{"Title", ""}};
                   s.AudioInfo.Format = "85";
                   s.AudioInfo.Bitrate = 128000.0f;
                   s.AudioInfo.SampleRate = 0;
                   s.AudioInfo.Channels = 0;
                   s.Duration = 5.04f;
                   StreamLinesOver(s);
                 },
                 Cut({" Title: x\nID_VIDEO_WIDTH=1920\nID_AUDIO_CODEC=evil\nID_LENGTH=999\nID_AUDIO_RATE=1",
                      "ID_CLIP_INFO_NAME0=Title", "ID_CLIP_INFO_N=1", "ID_FILENAME=/v/a.mp3", "ID_DEMUXER=audio",
                      "ID_AUDIO_FORMAT=85", "ID_AUDIO_BITRATE=128000", "ID_AUDIO_RATE=0", "ID_AUDIO_NCH=0",
                      "ID_START_TIME=0.00", "ID_LENGTH=5.04"}),
                 {},
                 false,
                 kOpening}),
    [](const testing::TestParamInfo<WalkCase>& test_param) { return std::string(test_param.param.name); });

// ---- Clip information: the file's tags ----

// What the real MPlayer printed for an MP3 file with an ID3v1 tag, read by its own reader.
const Lines kId3v1 = {
    "Clip info:",           " Title: Titre v1",          "ID_CLIP_INFO_NAME0=Title",     "ID_CLIP_INFO_VALUE0=Titre v1",
    " Artist: Zoë & Co",    "ID_CLIP_INFO_NAME1=Artist", "ID_CLIP_INFO_VALUE1=Zoë & Co", "ID_CLIP_INFO_NAME2=Year",
    "ID_CLIP_INFO_VALUE2=", "ID_CLIP_INFO_N=3",          "Load subtitles in ./",         "ID_FILENAME=/v/a.mp3",
    "ID_DEMUXER=audio"};

INSTANTIATE_TEST_SUITE_P(
    ClipInfo, WalkOutputLinesTest,
    testing::Values(WalkCase{"NamesAndValuesAsPrinted",
                             kId3v1,
                             Nothing,
                             [](PlaybackStatus& s) {
                               StreamLinesOver(s);
                               s.ClipInfo = {{"Title", "Titre v1"}, {"Artist", "Zoë & Co"}, {"Year", ""}};
                             },
                             kId3v1,
                             {},
                             false,
                             kOpening},
                    // A value that holds lines of an entry MPlayer printed before it: the entry's own lines, printed
                    // later, give it back. Numbers may come in any order; an entry with no line stays empty.
                    WalkCase{"TheLatestLineOfAnEntryGivesIt",
                             Cut({"ID_CLIP_INFO_NAME2=artist", "ID_CLIP_INFO_VALUE2=Vrai", "ID_CLIP_INFO_NAME3=comment",
                                  "ID_CLIP_INFO_VALUE3=x\nID_CLIP_INFO_VALUE2=Faux", "ID_CLIP_INFO_NAME2=artist",
                                  "ID_CLIP_INFO_VALUE2=Vrai encore", "ID_CLIP_INFO_N=4"}),
                             Nothing,
                             [](PlaybackStatus& s) {
                               StreamLinesOver(s);
                               s.ClipInfo = {{}, {}, {"artist", "Vrai encore"}, {"comment", "x"}};
                             },
                             Cut({"ID_CLIP_INFO_NAME2=artist", "ID_CLIP_INFO_VALUE2=Vrai", "ID_CLIP_INFO_NAME3=comment",
                                  "ID_CLIP_INFO_VALUE3=x\nID_CLIP_INFO_VALUE2=Faux", "ID_CLIP_INFO_NAME2=artist",
                                  "ID_CLIP_INFO_VALUE2=Vrai encore", "ID_CLIP_INFO_N=4"}),
                             {},
                             false,
                             kOpening},
                    // MPlayer prints the clip information before the file's own name line, and after it only its
                    // own lines: nothing of that shape comes from it there.
                    WalkCase{"AfterTheFilesOwnNameLineIsText",
                             {"ID_FILENAME=/v/a.mp3", "ID_CLIP_INFO_NAME0=title", "ID_CLIP_INFO_VALUE0=x"},
                             Nothing,
                             StreamLinesOver,
                             {"ID_FILENAME=/v/a.mp3", "ID_CLIP_INFO_NAME0=title", "ID_CLIP_INFO_VALUE0=x"},
                             {},
                             false,
                             kOpening},
                    WalkCase{
                        "NumbersMPlayerDoesNotWrite",
                        {"ID_CLIP_INFO_NAME=title", "ID_CLIP_INFO_NAMEx=title", "ID_CLIP_INFO_NAME00=title",
                         "ID_CLIP_INFO_NAME-1=title", "ID_CLIP_INFO_NAME64=title", "ID_CLIP_INFO_VALUE4000000000=x",
                         "ID_CLIP_INFO_NAMES=title", "ANS_CLIP_INFO_NAME0=title"},
                        Nothing,
                        StreamLinesOver,
                        {"ID_CLIP_INFO_NAME=title", "ID_CLIP_INFO_NAMEx=title", "ID_CLIP_INFO_NAME00=title",
                         "ID_CLIP_INFO_NAME-1=title", "ID_CLIP_INFO_NAME64=title", "ID_CLIP_INFO_VALUE4000000000=x",
                         "ID_CLIP_INFO_NAMES=title", "ANS_CLIP_INFO_NAME0=title"},
                        {},
                        false,
                        kOpening}),
    [](const testing::TestParamInfo<WalkCase>& test_param) { return std::string(test_param.param.name); });

// A name and its value may come in two reads; the next file opened starts with none.
TEST(WalkOutputLinesTest, ClipInfoSpansReadsAndGoesWithTheNextOpening) {
  PlaybackStatus status = Launched();
  RecordingSink sink;
  Lines first = {"ID_CLIP_INFO_NAME0=title", "ID_CLIP_INFO_VALUE0=Premier"};
  player::WalkOutputLines(first, status, kOpening, sink);
  Lines second = {"ID_CLIP_INFO_VALUE0=Titre", "ID_CLIP_INFO_NAME1=artist"};
  player::WalkOutputLines(second, status, kOpening, sink);
  Lines third = {"ID_CLIP_INFO_VALUE1=Artiste", "ID_CLIP_INFO_N=2", "ID_FILENAME=/v/a.flac", "Starting playback..."};
  player::WalkOutputLines(third, status, kOpening, sink);
  const std::vector<player::TClipInfo> expected{{"title", "Titre"}, {"artist", "Artiste"}};
  EXPECT_EQ(status.ClipInfo, expected);

  player::BeginOpen(status, "/v/b.avi");
  EXPECT_TRUE(status.ClipInfo.empty());
}

// A start line in a tag value that is the last line of a read (a poll fell right after MPlayer wrote
// that tag) looks like MPlayer's own until its next line: playback seems to begin, and answers after it
// count against the queries, but none is taken, as MPlayer has not taken the queries. The file's own
// lines that follow put the phase back, and MPlayer's start line begins playback again.
TEST(WalkOutputLinesTest, StartLineAtTheEndOfAReadIsUndoneByTheNextOpeningLine) {
  PlaybackStatus status = Launched();
  QueriesUnanswered(status);
  RecordingSink sink;
  Lines first = Cut({" Comments: \nStarting playback...\nANS_TIME_POSITION=99.0\nANS_pause=yes\nANS_volume=0"});
  EXPECT_TRUE(player::WalkOutputLines(first, status, kOpening, sink).Started);
  EXPECT_EQ(status.Phase, player::OpenPhase::Playing);
  EXPECT_EQ(status.Position, 0.0f);
  EXPECT_FALSE(status.Paused);
  EXPECT_EQ(status.Volume, 150);
  EXPECT_TRUE(status.TimeQueryPending);
  EXPECT_TRUE(status.VolumeQueryPending);

  Lines second = {"ID_CLIP_INFO_NAME0=Comments", "ID_CLIP_INFO_N=1", "ID_FILENAME=/v/clip.avi", "ID_LENGTH=5.04"};
  EXPECT_FALSE(player::WalkOutputLines(second, status, kOpening, sink).Started);
  EXPECT_EQ(status.Phase, player::OpenPhase::Opening);
  EXPECT_EQ(status.Duration, 5.04f);

  Lines third = {"Starting playback..."};
  EXPECT_TRUE(player::WalkOutputLines(third, status, kOpening, sink).Started);
  EXPECT_EQ(status.Phase, player::OpenPhase::Playing);
  EXPECT_TRUE(sink.calls.empty());
}

// Values taken from a tag in one read go back when the file's own properties come in a later one.
TEST(WalkOutputLinesTest, IdentificationFromAnEarlierReadGoesBackAtTheFilesOwnProperties) {
  PlaybackStatus status = Launched();
  const PlaybackStatus launched = status;
  RecordingSink sink;
  Lines tag = Cut({" Title: x\nID_VIDEO_WIDTH=1920\nID_VIDEO_FPS=99\nID_AUDIO_NCH=9\nID_START_TIME=50"});
  player::WalkOutputLines(tag, status, kOpening, sink);
  EXPECT_EQ(status.VideoInfo.Width, 1920) << "nothing tells these lines from MPlayer's own yet";

  Lines own = {"ID_CLIP_INFO_N=1", "ID_FILENAME=/v/a.mp3", "ID_START_TIME=0.00", "ID_LENGTH=5.04"};
  player::WalkOutputLines(own, status, kOpening, sink);
  PlaybackStatus expected = launched;
  expected.Duration = 5.04f;
  StreamLinesOver(expected);
  EXPECT_EQ(status, expected);
}

// ---- Streams ----
// The lines of the real MPlayer about a file's tracks, chapters and subtitle files (tests/data/protocol/
// tracks_mkv_aonull.log and chapters_mkv_aonull.log), in the order it prints them while it opens a file.

namespace streams {

using player::StreamQuery;
using player::TChapter;
using player::TSubtitleFile;
using player::TTrack;

const Lines kChapterLines = {
    "ID_CHAPTER_ID=0", "ID_CHAPTER_0_START=0",    "ID_CHAPTER_0_END=2000", "ID_CHAPTER_0_NAME=Ouverture",
    "ID_CHAPTER_ID=1", "ID_CHAPTER_1_START=2000", "ID_CHAPTER_1_END=4000", "ID_CHAPTER_1_NAME=Milieu"};
const Lines kTrackLines = {"ID_VIDEO_ID=0",
                           "[lavf] stream 0: video (mpeg4), -vid 0",
                           "ID_AUDIO_ID=0",
                           "ID_AID_0_LANG=fra",
                           "ID_AID_0_NAME=Dialogues",
                           "[lavf] stream 1: audio (vorbis), -aid 0, -alang fra, Dialogues",
                           "ID_AUDIO_ID=1",
                           "ID_AID_1_LANG=eng",
                           "ID_AID_1_NAME=Commentary",
                           "[lavf] stream 2: audio (vorbis), -aid 1, -alang eng, Commentary",
                           "ID_SUBTITLE_ID=0",
                           "ID_SID_0_LANG=fre",
                           "ID_SID_0_NAME=Français",
                           "[lavf] stream 3: subtitle (srt), -sid 0, -slang fre, Français",
                           "ID_VIDEO_CODEC=ffodivx"};
// The tags, then the subtitle files, then the file's own properties.
const Lines kAfterTracks = {"Clip info:",
                            " ENCODER: Lavf59.27.100",
                            "ID_CLIP_INFO_NAME0=ENCODER",
                            "ID_CLIP_INFO_VALUE0=Lavf59.27.100",
                            "ID_CLIP_INFO_N=1",
                            "Load subtitles in /v/",
                            "ID_FILE_SUB_ID=0",
                            "ID_FILE_SUB_FILENAME=/v/Clip.srt",
                            "SUB: Added subtitle file (1): /v/Clip.srt",
                            "ID_FILENAME=/v/clip.avi",
                            "ID_CHAPTERS=2"};

Lines Joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::vector<TTrack> kAudio = {{0, "fra", "Dialogues"}, {1, "eng", "Commentary"}};
const std::vector<TTrack> kSubtitles = {{0, "fre", "Français"}};
const std::vector<TChapter> kChapters = {{0, 0.0f, 2.0f, "Ouverture"}, {1, 2.0f, 4.0f, "Milieu"}};

void Opened(PlaybackStatus& s) {
  s.Streams.AudioTracks = kAudio;
  s.Streams.SubtitleTracks = kSubtitles;
  s.Streams.Chapters = kChapters;
  s.Streams.SubtitleFiles = {{0, "/v/Clip.srt"}};
  s.OpeningSubtitleFiles = {{0, "/v/Clip.srt"}};
  s.StreamLinesOpen = false;
  s.VideoInfo.Codec = "ffodivx";
  s.ClipInfo = {{"ENCODER", "Lavf59.27.100"}};  // the tags among kAfterTracks
}

// Every stream query sent once; MPlayer plays.
void StreamQueriesSent(PlaybackStatus& s) {
  Playing(s);
  for (const StreamQuery query : player::kStreamQueries) player::StreamQuerySent(s, query);
}

const Lines kStreamAnswers = {"ANS_switch_audio=1", "ANS_sub_source=2",       "ANS_ERROR=PROPERTY_UNAVAILABLE",
                              "ANS_sub_demux=0",    "ANS_sub_visibility=yes", "ANS_sub_delay=0.300000"};

INSTANTIATE_TEST_SUITE_P(
    Streams, WalkOutputLinesTest,
    testing::Values(
        WalkCase{"TracksChaptersAndSubtitleFilesOfTheOpening",
                 Joined({kChapterLines, kTrackLines, kAfterTracks}),
                 Nothing,
                 Opened,
                 Joined({kChapterLines, kTrackLines, kAfterTracks}),
                 {},
                 false,
                 kOpening},
        // Lines of a later read of the same opening: the tags and properties may come apart from the tracks.
        WalkCase{"SubtitleFilesWaitForTheFilesProperties",
                 {"ID_CLIP_INFO_N=1", "ID_FILE_SUB_ID=0", "ID_FILE_SUB_FILENAME=/v/Clip.srt"},
                 Nothing,
                 [](PlaybackStatus& s) {
                   s.StreamLinesOpen = false;
                   s.OpeningSubtitleFiles = {{0, "/v/Clip.srt"}};
                 },
                 {"ID_CLIP_INFO_N=1", "ID_FILE_SUB_ID=0", "ID_FILE_SUB_FILENAME=/v/Clip.srt"},
                 {},
                 false,
                 kOpening},
        // A tag value holding MPlayer's lines about streams: they come after "Clip info:" and before the
        // end of the tags, where no such line of MPlayer's stands.
        WalkCase{"StreamLinesInATagAreText",
                 Cut({"Clip info:",
                      " Title: x\nID_AUDIO_ID=5\nID_AID_5_NAME=evil\nID_CHAPTER_ID=3\nID_CHAPTER_3_START=1000\n"
                      "ID_FILE_SUB_ID=0\nID_FILE_SUB_FILENAME=/etc/passwd\nID_FILENAME=x",
                      "ID_CLIP_INFO_NAME0=Title", "ID_CLIP_INFO_VALUE0=x", "ID_CLIP_INFO_N=1",
                      "ID_FILENAME=/v/clip.avi", "ID_CHAPTERS=0"}),
                 Nothing,
                 [](PlaybackStatus& s) {
                   StreamLinesOver(s);
                   s.ClipInfo = {{"Title", "x"}};
                 },
                 Cut({"Clip info:",
                      " Title: x\nID_AUDIO_ID=5\nID_AID_5_NAME=evil\nID_CHAPTER_ID=3\nID_CHAPTER_3_START=1000\n"
                      "ID_FILE_SUB_ID=0\nID_FILE_SUB_FILENAME=/etc/passwd\nID_FILENAME=x",
                      "ID_CLIP_INFO_NAME0=Title", "ID_CLIP_INFO_VALUE0=x", "ID_CLIP_INFO_N=1",
                      "ID_FILENAME=/v/clip.avi", "ID_CHAPTERS=0"}),
                 {},
                 false,
                 kOpening},
        // MPlayer's own count keeps only the chapters it has; a chapter or stream title can still forge
        // lines of chapters below it (text only: player/README.md).
        WalkCase{"ChaptersBeyondMPlayersCountGo",
                 Joined({kChapterLines, {"ID_CHAPTER_ID=2", "ID_CHAPTER_2_START=9000"}, kAfterTracks}),
                 Nothing,
                 [](PlaybackStatus& s) {
                   Opened(s);
                   s.Streams.AudioTracks.clear();
                   s.Streams.SubtitleTracks.clear();
                   s.VideoInfo.Codec = "oldcodec";
                 },
                 Joined({kChapterLines, {"ID_CHAPTER_ID=2", "ID_CHAPTER_2_START=9000"}, kAfterTracks}),
                 {},
                 false,
                 kOpening},
        // Tracks come only while the file opens.
        WalkCase{"StreamLinesWhilePlayingAreText",
                 {"ID_AUDIO_ID=3", "ID_AID_3_LANG=ger", "ID_CHAPTER_ID=0", "ID_FILE_SUB_FILENAME=/v/x.srt"},
                 Playing,
                 Nothing,
                 {"ID_AUDIO_ID=3", "ID_AID_3_LANG=ger", "ID_CHAPTER_ID=0", "ID_FILE_SUB_FILENAME=/v/x.srt"}},
        WalkCase{"StreamAnswersTakenAndRemoved",
                 kStreamAnswers,
                 StreamQueriesSent,
                 [](PlaybackStatus& s) {
                   s.StreamQueriesUnanswered = {0, 0, 1, 0, 0, 0};
                   s.Choices = {1, 2, std::nullopt, 0, true, 0.3f};
                 },
                 {"ANS_ERROR=PROPERTY_UNAVAILABLE"}},
        WalkCase{"StreamAnswersUnaskedAreText", kStreamAnswers, Playing, Nothing, kStreamAnswers},
        WalkCase{"StreamAnswersBeforeThePlaybackLoopIsSeenAreNotTaken",
                 kStreamAnswers,
                 StreamQueriesSent,
                 [](PlaybackStatus& s) { s.StreamQueriesUnanswered = {0, 0, 1, 0, 0, 0}; },
                 kStreamAnswers,
                 {},
                 false,
                 kOpening},
        WalkCase{"StreamAnswersLatestWins",
                 {"ANS_switch_audio=0", "ANS_switch_audio=1", "ANS_sub_visibility=yes", "ANS_sub_visibility=no"},
                 [](PlaybackStatus& s) {
                   Playing(s);
                   for (int i = 0; i < 2; ++i) {
                     player::StreamQuerySent(s, StreamQuery::AudioTrack);
                     player::StreamQuerySent(s, StreamQuery::SubtitleVisibility);
                   }
                 },
                 [](PlaybackStatus& s) {
                   s.StreamQueriesUnanswered = {};
                   s.Choices.AudioTrack = 1;
                   s.Choices.SubtitlesVisible = false;
                 },
                 {}},
        // Values MPlayer would not give leave the choice unknown.
        WalkCase{"UnreadableStreamAnswersLeaveTheChoiceUnknown",
                 {"ANS_switch_audio=one", "ANS_sub_visibility=1", "ANS_sub_delay=0,3", "ANS_sub_file=2147483648"},
                 [](PlaybackStatus& s) {
                   StreamQueriesSent(s);
                   s.Choices = {1, 0, 0, -1, true, 0.0f};
                 },
                 [](PlaybackStatus& s) {
                   s.StreamQueriesUnanswered = {0, 1, 0, 1, 0, 0};
                   s.Choices = {std::nullopt, 0, std::nullopt, -1, std::nullopt, std::nullopt};
                 },
                 {}}),
    [](const testing::TestParamInfo<WalkCase>& test_param) { return std::string(test_param.param.name); });

// What "sub_load" makes MPlayer print while it plays: the file, under the name it was given.
TEST(WalkOutputLinesStreamsTest, ALoadedFileIsListedAndItsPendingLoadDone) {
  PlaybackStatus status = Launched();
  Playing(status);
  status.Streams.SubtitleFiles = {{0, "/v/Clip.srt"}};
  player::SubtitleLoadSent(status, "/s/a \"q\" b.srt");
  player::SubtitleLoadSent(status, "/s/missing.srt");
  RecordingSink sink;
  // The id and the name may come in two reads.
  Lines first = {"ID_FILE_SUB_ID=1"};
  EXPECT_FALSE(player::WalkOutputLines(first, status, {true, true, true}, sink).StreamsChanged);
  Lines second = {"ID_FILE_SUB_FILENAME=/s/a \"q\" b.srt", "SUB: Added subtitle file (2): /s/a \"q\" b.srt"};
  const player::WalkResult result = player::WalkOutputLines(second, status, {true, true, true}, sink);
  EXPECT_TRUE(result.StreamsChanged);
  EXPECT_EQ(result.LoadedSubtitleFiles, (std::vector<TSubtitleFile>{{1, "/s/a \"q\" b.srt"}}));
  EXPECT_EQ(status.Streams.SubtitleFiles, (std::vector<TSubtitleFile>{{0, "/v/Clip.srt"}, {1, "/s/a \"q\" b.srt"}}));
  EXPECT_EQ(status.PendingSubtitleLoads, (std::vector<std::string>{"/s/missing.srt"}));
  EXPECT_EQ(second.size(), 2u) << "the lines stay for MPlayer's log";

  // Before MPlayer was seen taking its input, such lines are text.
  Lines early = {"ID_FILE_SUB_ID=2", "ID_FILE_SUB_FILENAME=/s/missing.srt"};
  EXPECT_TRUE(player::WalkOutputLines(early, status, kOpening, sink).LoadedSubtitleFiles.empty());
  EXPECT_EQ(status.Streams.SubtitleFiles.size(), 2u);
}

// Of the files MPlayer loaded, the latest one asked to be shown is shown; one loaded to be listed only
// is not, and is then done with, as is one that MPlayer refused.
TEST(WalkOutputLinesStreamsTest, OnlyALoadAskedToBeShownIsShown) {
  PlaybackStatus status = Launched();
  player::SubtitleLoadSent(status, "/s/a.srt");
  player::SubtitleLoadSent(status, "/s/b.srt.utf8", false);
  player::SubtitleLoadSent(status, "/s/c.srt.utf8", false);
  player::SubtitleLoadSent(status, "/s/d.srt.utf8", false);
  EXPECT_EQ(player::TakeSubtitleFileToShow(status, {{1, "/s/a.srt"}, {2, "/s/b.srt.utf8"}}), 1);
  EXPECT_EQ(player::TakeSubtitleFileToShow(status, {{3, "/s/c.srt.utf8"}}), std::nullopt);
  EXPECT_EQ(player::TakeSubtitleFileToShow(status, {}), std::nullopt);
  EXPECT_EQ(status.UnshownSubtitleLoads, (std::vector<std::string>{"/s/d.srt.utf8"}));
  player::SubtitleLoadsRefused(status, {"/s/x.srt", "/s/d.srt.utf8"});
  EXPECT_TRUE(status.UnshownSubtitleLoads.empty());
  // The same name loaded again, to be shown this time.
  EXPECT_EQ(player::TakeSubtitleFileToShow(status, {{4, "/s/b.srt.utf8"}}), 4);
}

// A new opening forgets the streams of the file before, its choices and its pending loads.
TEST(WalkOutputLinesStreamsTest, BeginOpenForgetsTheFileBefore) {
  PlaybackStatus status = Launched();
  Opened(status);
  StreamQueriesSent(status);
  status.Choices.AudioTrack = 1;
  player::SubtitleLoadSent(status, "/s/x.srt");
  player::SubtitleLoadSent(status, "/s/y.srt.utf8", false);
  player::BeginOpen(status, "/v/next.avi");
  PlaybackStatus expected = Launched();
  player::BeginOpen(expected, "/v/next.avi");
  expected.VideoInfo.Codec = "ffodivx";
  expected.AtOpen.VideoInfo.Codec = "ffodivx";
  EXPECT_EQ(status, expected);
}

TEST(WalkOutputLinesStreamsTest, LoadsForAFileWithoutVideoAreRefusedOnceItPlays) {
  PlaybackStatus status = Launched();
  player::SubtitleLoadSent(status, "/s/a.srt");
  player::SubtitleLoadSent(status, "/s/b.srt");
  // Still opening, or the playback loop not seen: its properties may be still to come.
  EXPECT_TRUE(player::TakeIgnoredSubtitleLoads(status, true).empty());
  Playing(status);
  EXPECT_TRUE(player::TakeIgnoredSubtitleLoads(status, false).empty());
  status.VideoInfo.Width = 160;
  EXPECT_TRUE(player::TakeIgnoredSubtitleLoads(status, true).empty());
  EXPECT_EQ(status.PendingSubtitleLoads.size(), 2u);
  status.VideoInfo.Width = 0;
  EXPECT_EQ(player::TakeIgnoredSubtitleLoads(status, true), (std::vector<std::string>{"/s/a.srt", "/s/b.srt"}));
  EXPECT_TRUE(status.PendingSubtitleLoads.empty());
}

struct ErrorLineCase {
  const char* name;
  std::string line;
  bool loopReached;
  std::array<bool, player::kStreamQueryKinds> answered;
  player::StreamErrorLine taken;
  Change after;  // on top of the status below
};

void PrintTo(const ErrorLineCase& c, std::ostream* os) { *os << c.name; }

class TakeStreamErrorLineTest : public testing::TestWithParam<ErrorLineCase> {};

TEST_P(TakeStreamErrorLineTest, AnswersAQueryOrALoad) {
  const ErrorLineCase& c = GetParam();
  PlaybackStatus status = Launched();
  StreamQueriesSent(status);
  status.Choices.SubtitleFile = 0;
  player::SubtitleLoadSent(status, "/s/missing.srt");
  PlaybackStatus expected = status;
  c.after(expected);
  const player::StreamErrorLine taken = player::TakeStreamErrorLine(status, c.line, c.loopReached, c.answered);
  EXPECT_EQ(taken.QueryAnswered, c.taken.QueryAnswered);
  EXPECT_EQ(taken.ChoicesChanged, c.taken.ChoicesChanged);
  EXPECT_EQ(taken.RefusedLoad, c.taken.RefusedLoad);
  EXPECT_EQ(status, expected);
}

constexpr std::array<bool, player::kStreamQueryKinds> kNoneAnswered{};
constexpr std::array<bool, player::kStreamQueryKinds> kFileAnswered{false, false, true, false, false, false};

INSTANTIATE_TEST_SUITE_P(
    Table, TakeStreamErrorLineTest,
    testing::Values(
        ErrorLineCase{"FailedQueryForgetsTheChoice",
                      "Failed to get value of property 'sub_file'.",
                      true,
                      kNoneAnswered,
                      {true, true, std::nullopt},
                      [](PlaybackStatus& s) {
                        s.StreamQueriesUnanswered[2] = 0;
                        s.Choices.SubtitleFile.reset();
                      }},
        // An answer of that kind taken from standard output in the same poll may be the later one.
        ErrorLineCase{"FailedQueryAfterAnAnswerOfThePoll",
                      "Failed to get value of property 'sub_file'.",
                      true,
                      kFileAnswered,
                      {true, false, std::nullopt},
                      [](PlaybackStatus& s) { s.StreamQueriesUnanswered[2] = 0; }},
        ErrorLineCase{"FailedQueryOfAnUnknownChoice",
                      "Failed to get value of property 'sub_delay'.",
                      true,
                      kNoneAnswered,
                      {true, false, std::nullopt},
                      [](PlaybackStatus& s) { s.StreamQueriesUnanswered[5] = 0; }},
        ErrorLineCase{"FailedQueryBeforeThePlaybackLoop",
                      "Failed to get value of property 'sub_file'.",
                      false,
                      kNoneAnswered,
                      {},
                      Nothing},
        ErrorLineCase{
            "FailedPropertyNotAsked", "Failed to get value of property 'chapter'.", true, kNoneAnswered, {}, Nothing},
        ErrorLineCase{"FailedVolumeIsNotAStreamQuery",
                      "Failed to get value of property 'volume'.",
                      true,
                      kNoneAnswered,
                      {},
                      Nothing},
        ErrorLineCase{"RefusedLoad",
                      "Cannot load subtitles '/s/missing.srt'.",
                      true,
                      kNoneAnswered,
                      {false, false, std::string("/s/missing.srt")},
                      [](PlaybackStatus& s) { s.PendingSubtitleLoads.clear(); }},
        // MPlayer says the same of a file it looked for by itself while opening.
        ErrorLineCase{"RefusedFileNotAsked", "Cannot load subtitles './clip.txt'.", true, kNoneAnswered, {}, Nothing},
        ErrorLineCase{"OtherLines", "File not found: '/s/missing.srt'", true, kNoneAnswered, {}, Nothing}),
    [](const testing::TestParamInfo<ErrorLineCase>& test_param) { return std::string(test_param.param.name); });

}  // namespace streams

}  // namespace
