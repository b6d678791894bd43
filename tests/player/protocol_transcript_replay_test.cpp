// Replays what the real MPlayer printed (transcripts recorded with the control's argument list and
// commands) through CutLines and WalkOutputLines: read by read as a 250 ms tick would have seen it,
// and as one whole read.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/output_lines.h"
#include "player/status_walk.h"
#include "tests/player/transcript_ticks.h"
#include "tests/support/file_read.h"

namespace {

using player::PlaybackStatus;
using Lines = std::vector<std::string>;

const std::string kData = VIDMORA_PROTOCOL_DATA;

// The fields right after a launch (ResetPlaybackInfo), with codec names of a previous media.
PlaybackStatus Launched() {
  PlaybackStatus s;
  s.Duration = -1.0f;
  s.Volume = 150;
  s.AudioInfo.Codec = "previous";
  return s;
}

// What a control that polls every 250 ms would have gone through, gathered from its reads.
struct TickReplay {
  PlaybackStatus status;
  transcript_ticks::RecordingSink sink;
  std::vector<PlaybackStatus> atStart;  // the fields after each read that began playback
  std::vector<int> volumes;             // Volume after each read that changed it
  Lines keptLines;                      // every line left for OnFeedback, all reads together

  void Run(const std::string& scenario, const std::string& name) {
    transcript_ticks::TickReplay replay(Launched(), name);
    replay.Run(fakes::ReadTranscript(kData + "/" + scenario + ".log"));
    int volume = Launched().Volume;
    for (const transcript_ticks::Walked& walk : replay.walks) {
      if (walk.started) atStart.push_back(walk.status);
      if (walk.status.Volume != volume) volumes.push_back(walk.status.Volume);
      volume = walk.status.Volume;
      keptLines.insert(keptLines.end(), walk.kept.begin(), walk.kept.end());
    }
    status = replay.status;
    sink = replay.sink;
  }
};

int CountStartingWith(const Lines& lines, const std::string& prefix) {
  int count = 0;
  for (const std::string& line : lines) count += line.starts_with(prefix) ? 1 : 0;
  return count;
}

TEST(TranscriptReplayTest, AviWithoutSoundTickByTick) {
  TickReplay replay;
  replay.Run("main_avi_default", "/home/viewer/Videos/samples/clip5.avi");

  // Two starts: the launch and the "loadfile" of "my clip.avi", the same clip.
  ASSERT_EQ(replay.atStart.size(), 2u);
  for (const PlaybackStatus& s : replay.atStart) {
    EXPECT_EQ(s.Duration, 5.04f);
    EXPECT_EQ(s.StartTime, 0.0f);
    EXPECT_EQ(s.VideoInfo.Width, 320);
    EXPECT_EQ(s.VideoInfo.Height, 240);
    EXPECT_EQ(s.VideoInfo.Fps, 25.0f);
    EXPECT_EQ(s.VideoInfo.Codec, "ffodivx");
    EXPECT_EQ(s.VideoInfo.Format, "fmp4");
    EXPECT_EQ(s.VideoInfo.Bitrate, 194848);
    // Header values (0) and decoder values came in the same read; the decoder's are later.
    EXPECT_EQ(s.AudioInfo.SampleRate, 44100);
    EXPECT_EQ(s.AudioInfo.Channels, 2);
    EXPECT_EQ(s.AudioInfo.Bitrate, 128000.0f);
    EXPECT_EQ(s.AudioInfo.Format, "85");
    // Without audio output MPlayer names no audio codec: the previous one stays.
    EXPECT_EQ(s.AudioInfo.Codec, "previous");
  }
  // 1.3 and 2.4 were each answered twice in a row while paused.
  EXPECT_EQ(replay.sink.pauseQueries, 2);
  EXPECT_EQ(replay.sink.images, (std::vector<std::string>{"shot0001.png"}));
  // No volume answer: without sound the query fails on standard error.
  EXPECT_TRUE(replay.volumes.empty());
  EXPECT_EQ(replay.status.Position, 0.5f);
  EXPECT_EQ(replay.status.LastTimeAnswer, "0.5");
  EXPECT_FALSE(replay.status.TimeQueryPending);
  EXPECT_FALSE(replay.status.Paused);

  EXPECT_EQ(CountStartingWith(replay.keptLines, "ANS_TIME_POSITION="), 0);
  EXPECT_EQ(CountStartingWith(replay.keptLines, "*** screenshot"), 0);
  EXPECT_EQ(CountStartingWith(replay.keptLines, "sending VFCTRL_SCREENSHOT!"), 0);
  EXPECT_EQ(CountStartingWith(replay.keptLines, "ID_LENGTH=5.04"), 2);
  EXPECT_EQ(CountStartingWith(replay.keptLines, "ANS_pause="), 5);
  EXPECT_EQ(CountStartingWith(replay.keptLines, "ID_EXIT=QUIT"), 1);
}

TEST(TranscriptReplayTest, MkvWithSoundTickByTick) {
  TickReplay replay;
  replay.Run("main_mkv_utf8_pulse", "/home/viewer/Videos/samples/vidéo_été_Ünïcödé_日本.mkv");

  ASSERT_EQ(replay.atStart.size(), 2u);
  const PlaybackStatus& mkv = replay.atStart[0];
  EXPECT_EQ(mkv.Duration, 5.0f);
  EXPECT_EQ(mkv.VideoInfo.Codec, "ffh264");
  EXPECT_EQ(mkv.VideoInfo.Format, "h264");
  EXPECT_EQ(mkv.VideoInfo.Bitrate, 0);
  EXPECT_EQ(mkv.AudioInfo.Codec, "ffvorbis");
  EXPECT_EQ(mkv.AudioInfo.Format, "22127");
  EXPECT_EQ(mkv.AudioInfo.SampleRate, 44100);
  EXPECT_EQ(mkv.AudioInfo.Channels, 2);
  const PlaybackStatus& avi = replay.atStart[1];
  EXPECT_EQ(avi.Duration, 5.04f);
  EXPECT_EQ(avi.VideoInfo.Codec, "ffodivx");
  EXPECT_EQ(avi.AudioInfo.Codec, "mpg123");

  // The start volume read back, then "volume 80 1" (PulseAudio reports 79), then the start volume
  // again after "loadfile".
  EXPECT_EQ(replay.volumes, (std::vector<int>{79, 150}));
  EXPECT_FALSE(replay.status.VolumeQueryPending);
  EXPECT_EQ(replay.sink.pauseQueries, 2);
  EXPECT_EQ(replay.sink.images, (std::vector<std::string>{"shot0001.png"}));
  EXPECT_EQ(replay.status.Position, 0.3f);
  EXPECT_EQ(CountStartingWith(replay.keptLines, "ANS_volume="), 0);
  // The time answer MPlayer printed just before it took "loadfile" was read after the control had written
  // it: from then on the control cannot tell MPlayer's lines from the new file's until MPlayer plays it,
  // so that answer is passed on as text.
  EXPECT_EQ(CountStartingWith(replay.keptLines, "ANS_TIME_POSITION=1.2"), 1);
  EXPECT_EQ(CountStartingWith(replay.keptLines, "ANS_TIME_POSITION="), 1);
  EXPECT_EQ(CountStartingWith(replay.keptLines, "ID_FILENAME=/home/viewer/Videos/samples/vidéo_été_Ünïcödé_日本.mkv"),
            1);
}

// The whole output as one read, as a control would see it that read nothing until MPlayer ended: by then
// it had written "loadfile" and, after it, one query of each kind, all taken by MPlayer. The answers and
// the screenshot lines printed before the new file's opening come in the same place as that file's tags
// would, and so count as text: only what follows the new file's start line is taken.
PlaybackStatus ReadAtTheEnd() {
  PlaybackStatus s = Launched();
  player::BeginOpen(s, "/home/viewer/Videos/samples/my clip.avi");
  player::TimeQuerySent(s);
  player::VolumeQuerySent(s);
  player::PauseQuerySent(s);
  return s;
}

TEST(TranscriptReplayTest, AviWithoutSoundAsOneRead) {
  Lines lines = player::CutLines(testsupport::ReadFile(kData + "/main_avi_default.stdout.raw"));
  ASSERT_EQ(lines.size(), 137u);
  PlaybackStatus status = ReadAtTheEnd();
  transcript_ticks::RecordingSink sink;

  const player::WalkResult result = player::WalkOutputLines(lines, status, {true, true, true}, sink);

  EXPECT_TRUE(result.Started);
  EXPECT_EQ(status.Duration, 5.04f);
  EXPECT_EQ(status.VideoInfo.Width, 320);
  EXPECT_EQ(status.VideoInfo.Height, 240);
  EXPECT_EQ(status.VideoInfo.Fps, 25.0f);
  EXPECT_EQ(status.VideoInfo.Codec, "ffodivx");
  EXPECT_EQ(status.AudioInfo.SampleRate, 44100);
  EXPECT_EQ(status.AudioInfo.Channels, 2);
  EXPECT_FALSE(status.Paused);  // the latest pause answer says "no"
  // Only the latest of the seven time answers is taken; the others stay.
  EXPECT_EQ(status.Position, 0.5f);
  EXPECT_EQ(sink.pauseQueries, 0);
  EXPECT_TRUE(sink.images.empty());
  EXPECT_EQ(lines.size(), 137u - 1u);
  EXPECT_EQ(CountStartingWith(lines, "ANS_TIME_POSITION="), 6);
  EXPECT_EQ(CountStartingWith(lines, "*** screenshot"), 1);
  EXPECT_EQ(CountStartingWith(lines, "sending VFCTRL_SCREENSHOT!"), 1);
  EXPECT_EQ(lines.back(), "ID_EXIT=QUIT");
}

TEST(TranscriptReplayTest, MkvWithSoundAsOneRead) {
  Lines lines = player::CutLines(testsupport::ReadFile(kData + "/main_mkv_utf8_pulse.stdout.raw"));
  ASSERT_EQ(lines.size(), 132u);
  PlaybackStatus status = ReadAtTheEnd();
  status.Volume = 0;
  status.VolumeQueryPending = true;
  transcript_ticks::RecordingSink sink;

  player::WalkOutputLines(lines, status, {true, true, true}, sink);

  // Three volume answers; the one after the new file's start (150) is taken and removed.
  EXPECT_EQ(status.Volume, 150);
  EXPECT_FALSE(status.VolumeQueryPending);
  EXPECT_EQ(status.Position, 0.3f);
  EXPECT_EQ(status.Duration, 5.04f);
  EXPECT_EQ(status.AudioInfo.Codec, "mpg123");
  EXPECT_EQ(lines.size(), 132u - 2u);
  EXPECT_EQ(CountStartingWith(lines, "ANS_volume="), 2);
  EXPECT_EQ(CountStartingWith(lines, "ANS_TIME_POSITION="), 6);
}

// The real MPlayer on a clip whose tags hold an exit line, answers and a start line ("x\nID_EXIT=EOF",
// "\nANS_pause=yes\nANS_volume=0", "\nStarting playback...\nANS_TIME_POSITION=99.0"), and on a clip whose
// folder and file names hold such lines. Queries of every kind were written before MPlayer opened the
// file, so they were unanswered while it printed the tags and names. Only MPlayer's own lines count:
// one start, its answers (pause and resume, a volume change), the positions it played.
struct ForgedCase {
  const char* scenario;
  const char* name;
};

class ForgedTranscript : public testing::TestWithParam<ForgedCase> {};

TEST_P(ForgedTranscript, OnlyMPlayersOwnLinesCount) {
  transcript_ticks::TickReplay replay(Launched(), GetParam().name);
  replay.Run(fakes::ReadTranscript(kData + "/" + GetParam().scenario + ".log"));

  std::vector<PlaybackStatus> atStart;
  std::vector<int> volumes;
  std::vector<bool> pauses;
  Lines kept;
  PlaybackStatus before = Launched();
  for (const transcript_ticks::Walked& walk : replay.walks) {
    if (walk.started) atStart.push_back(walk.status);
    if (walk.status.Volume != before.Volume) volumes.push_back(walk.status.Volume);
    if (walk.status.Paused != before.Paused) pauses.push_back(walk.status.Paused);
    EXPECT_LT(walk.status.Position, 5.1f) << "at " << walk.seconds;
    before = walk.status;
    kept.insert(kept.end(), walk.kept.begin(), walk.kept.end());
  }
  ASSERT_EQ(atStart.size(), 1u);
  EXPECT_EQ(atStart[0].Duration, 5.04f);
  EXPECT_EQ(atStart[0].VideoInfo.Width, 320);
  EXPECT_EQ(atStart[0].AudioInfo.Codec, "mpg123");
  EXPECT_EQ(volumes, std::vector<int>{80}) << "the start volume 150 was answered, then 80 after \"volume 80 1\"";
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_GE(replay.status.Position, 4.5f);
  EXPECT_EQ(replay.sink.pauseQueries, 0);
  // The forged lines are passed on as text; the real exit line as well.
  EXPECT_GE(CountStartingWith(kept, "ID_EXIT=EOF"), 2);
  EXPECT_GE(CountStartingWith(kept, "ANS_volume=0"), 1);
  EXPECT_GE(CountStartingWith(kept, "Starting playback..."), 2);
}

INSTANTIATE_TEST_SUITE_P(RealMPlayer, ForgedTranscript,
                         testing::Values(ForgedCase{"forged_tags_aonull", "/tmp/viewer/Videos/samples/forged_tags.avi"},
                                         ForgedCase{
                                             "forged_name_aonull",
                                             "/tmp/viewer/Videos/samples/odd\nStarting playback...\nANS_volume=0/clip\n"
                                             "ANS_pause=yes\nID_EXIT=EOF.avi"}),
                         [](const testing::TestParamInfo<ForgedCase>& test_param) {
                           const std::string scenario = test_param.param.scenario;
                           return scenario.substr(0, scenario.find('_', 7));
                         });

// ---- Tracks, subtitles and chapters ----
// The real MPlayer asked for the stream choices and told to change them, as the control does (the commands
// of each recording are in tests/data/README.md). What the control takes from each read, and from standard
// error (the queries it could not answer, the loads it refused), read by read.

const std::string kSamples = "/tmp/viewer/Videos/samples/";

struct StreamReplay {
  std::vector<PlaybackStatus> atStart;          // after each read that began playback
  std::vector<player::TStreamChoices> choices;  // after each read that changed them
  std::vector<player::TSubtitleFile> loaded;
  std::vector<std::string> refused;
  Lines kept;
  PlaybackStatus status;

  explicit StreamReplay(const std::string& scenario, const std::string& name) {
    transcript_ticks::TickReplay replay(Launched(), name);
    replay.Run(fakes::ReadTranscript(kData + "/" + scenario + ".log"));
    player::TStreamChoices before;
    for (const transcript_ticks::Walked& walk : replay.walks) {
      if (walk.started) atStart.push_back(walk.status);
      if (walk.status.Choices != before) choices.push_back(walk.status.Choices);
      before = walk.status.Choices;
      loaded.insert(loaded.end(), walk.loaded.begin(), walk.loaded.end());
      refused.insert(refused.end(), walk.refused.begin(), walk.refused.end());
      kept.insert(kept.end(), walk.kept.begin(), walk.kept.end());
    }
    status = replay.status;
  }
};

using player::TStreamChoices;

TEST(TranscriptReplayTest, TracksChosenAndSubtitleFilesLoaded) {
  const StreamReplay replay("tracks_mkv_aonull", kSamples + "tracks.mkv");

  ASSERT_EQ(replay.atStart.size(), 1u);
  const player::TStreams& streams = replay.atStart[0].Streams;
  EXPECT_EQ(streams.AudioTracks, (std::vector<player::TTrack>{{0, "fra", "Dialogues"}, {1, "eng", "Commentary"}}));
  EXPECT_EQ(streams.SubtitleTracks, (std::vector<player::TTrack>{{0, "fre", "Français"}, {1, "eng", "English"}}));
  EXPECT_TRUE(streams.SubtitleFiles.empty());
  EXPECT_TRUE(streams.Chapters.empty());

  constexpr std::nullopt_t none = std::nullopt;
  EXPECT_EQ(replay.choices,
            (std::vector<TStreamChoices>{
                // Every choice asked: the French subtitle track shows (its file marks it as the default);
                // there is no subtitle file to have chosen.
                {0, 2, none, 0, true, 0.0f},
                {1, 2, none, 0, true, 0.0f},      // switch_audio 1
                {1, 2, none, 1, true, 0.0f},      // sub_demux 1
                {1, -1, none, -1, true, 0.0f},    // sub_source -1
                {1, -1, none, -1, false, 0.3f},   // sub_visibility 0, sub_delay 0.300 1
                {1, 0, 0, -1, false, 0.3f},       // the loaded file, sub_file 0
                {1, 2, -1, 0, false, 0.3f},       // sub_select: on to the first track of the file
                {1, -1, -1, -1, false, 0.3f}}));  // sub_file 5, which it does not have
  // switch_audio 7 kept track 1 (its answer changed nothing).
  EXPECT_EQ(replay.loaded, (std::vector<player::TSubtitleFile>{{0, kSamples + "accents-latin1.srt"}}));
  EXPECT_EQ(replay.status.Streams.SubtitleFiles, replay.loaded);
  EXPECT_EQ(replay.refused, (std::vector<std::string>{kSamples + "missing.srt", kSamples + "tracks.mkv"}));
  EXPECT_TRUE(replay.status.PendingSubtitleLoads.empty());
  EXPECT_EQ(replay.status.StreamQueriesUnanswered, (std::array<std::uint32_t, player::kStreamQueryKinds>{}));
  // Taken answers are removed; the failures' "ANS_ERROR" lines and the unasked chapter's stay.
  for (const char* key : {"ANS_switch_audio=", "ANS_sub_source=", "ANS_sub_file=", "ANS_sub_demux=",
                          "ANS_sub_visibility=", "ANS_sub_delay="})
    EXPECT_EQ(CountStartingWith(replay.kept, key), 0) << key;
  EXPECT_EQ(CountStartingWith(replay.kept, "ANS_ERROR=PROPERTY_UNAVAILABLE"), 4);
  EXPECT_EQ(CountStartingWith(replay.kept, "ID_FILE_SUB_FILENAME="), 1);
}

TEST(TranscriptReplayTest, SubtitleFileBesideTheClipAndOneLoaded) {
  const StreamReplay replay("subbed_avi_aonull", kSamples + "subbed.avi");

  ASSERT_EQ(replay.atStart.size(), 1u);
  EXPECT_EQ(replay.atStart[0].Streams.SubtitleFiles,
            (std::vector<player::TSubtitleFile>{{0, kSamples + "subbed.srt"}}));
  EXPECT_TRUE(replay.atStart[0].Streams.AudioTracks.empty());
  EXPECT_TRUE(replay.atStart[0].Streams.SubtitleTracks.empty());
  constexpr std::nullopt_t none = std::nullopt;
  EXPECT_EQ(replay.choices, (std::vector<TStreamChoices>{{none, 0, 0, none, none, none},
                                                         {none, 0, 1, none, none, none},
                                                         {-1, 0, 1, none, none, none}}));  // no sound
  EXPECT_EQ(replay.loaded, (std::vector<player::TSubtitleFile>{{1, kSamples + "accents-utf8.srt"}}));
  EXPECT_EQ(replay.status.Streams.SubtitleFiles,
            (std::vector<player::TSubtitleFile>{{0, kSamples + "subbed.srt"}, {1, kSamples + "accents-utf8.srt"}}));
  EXPECT_TRUE(replay.refused.empty());
}

// Without a picture MPlayer ignores "sub_load" without a word, and has none of the subtitle properties:
// the load counts as refused.
TEST(TranscriptReplayTest, SoundAloneIgnoresTheSubtitleFile) {
  const StreamReplay replay("audio_sub_load_aonull", kSamples + "audio5.ogg");

  ASSERT_EQ(replay.atStart.size(), 1u);
  EXPECT_EQ(replay.atStart[0].Streams.AudioTracks, (std::vector<player::TTrack>{{0, "", ""}}));
  EXPECT_EQ(replay.choices,
            (std::vector<TStreamChoices>{{0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}}));
  EXPECT_TRUE(replay.loaded.empty());
  EXPECT_EQ(replay.refused, (std::vector<std::string>{kSamples + "accents-utf8.srt"}));
  EXPECT_TRUE(replay.status.PendingSubtitleLoads.empty());
  EXPECT_TRUE(replay.status.Streams.SubtitleFiles.empty());
  EXPECT_EQ(replay.status.StreamQueriesUnanswered, (std::array<std::uint32_t, player::kStreamQueryKinds>{}));
}

TEST(TranscriptReplayTest, ChaptersAndFramesStepped) {
  transcript_ticks::TickReplay replay(Launched(), kSamples + "chapters3.mkv");
  replay.Run(fakes::ReadTranscript(kData + "/chapters_mkv_aonull.log"));

  std::vector<float> positions;
  Lines kept;
  std::optional<player::TStreams> atStart;
  for (const transcript_ticks::Walked& walk : replay.walks) {
    if (walk.started) atStart = walk.status.Streams;
    if (positions.empty() || walk.status.Position != positions.back()) positions.push_back(walk.status.Position);
    kept.insert(kept.end(), walk.kept.begin(), walk.kept.end());
  }
  ASSERT_TRUE(atStart.has_value());
  EXPECT_EQ(atStart->Chapters,
            (std::vector<player::TChapter>{
                {0, 0.0f, 2.0f, "Ouverture"}, {1, 2.0f, 4.0f, "Milieu"}, {2, 4.0f, 6.0f, "Finale"}}));
  EXPECT_EQ(atStart->AudioTracks, (std::vector<player::TTrack>{{0, "", ""}}));
  // Playing from 0, the chapter seek lands at 2 s and plays on; the query written with the second seek
  // is answered before it (3.1); each frame step moves 0.1 s from the chapter's start at 4 s.
  ASSERT_GE(positions.size(), 6u);
  EXPECT_EQ(positions[positions.size() - 5], 3.1f);
  EXPECT_EQ(positions[positions.size() - 4], 4.1f);
  EXPECT_EQ(positions[positions.size() - 3], 4.2f);
  EXPECT_EQ(player::ChapterAt(atStart->Chapters, 4.1f), 2);
  EXPECT_TRUE(replay.status.Paused) << "after the steps, before the resume, MPlayer said it was paused";
  // MPlayer's own chapter answers are not asked for by the control: text.
  EXPECT_EQ(CountStartingWith(kept, "ANS_chapter="), 4);
}

}  // namespace
