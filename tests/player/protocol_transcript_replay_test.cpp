// Replays what the real MPlayer printed (transcripts recorded with the control's argument list and
// commands) through CutLines and WalkOutputLines: read by read as a 250 ms tick would have seen it,
// and as one whole read.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "player/output_lines.h"
#include "player/status_walk.h"

namespace {

using player::PlaybackStatus;
using Lines = std::vector<std::string>;

const std::string kData = VIDMORA_PROTOCOL_DATA;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::runtime_error("bad hex digit");
}

// Decodes a Python bytes literal as the recorder wrote it: b'...' or b"...".
std::string DecodeBytesLiteral(const std::string& literal) {
  if (literal.size() < 3 || literal[0] != 'b' || literal.back() != literal[1]) {
    throw std::runtime_error("not a bytes literal: " + literal);
  }
  std::string bytes;
  for (std::size_t i = 2; i + 1 < literal.size(); ++i) {
    if (literal[i] != '\\') {
      bytes += literal[i];
      continue;
    }
    const char e = literal[++i];
    switch (e) {
      case 'n': bytes += '\n'; break;
      case 'r': bytes += '\r'; break;
      case 't': bytes += '\t'; break;
      case '\\':
      case '\'':
      case '"': bytes += e; break;
      case 'x':
        bytes += static_cast<char>(HexValue(literal[i + 1]) * 16 + HexValue(literal[i + 2]));
        i += 2;
        break;
      default: throw std::runtime_error(std::string("unknown escape \\") + e);
    }
  }
  return bytes;
}

struct Row {
  double seconds = 0;
  std::string tag;    // OUT, SEND, ...
  std::string bytes;  // OUT and SEND
};

std::vector<Row> ReadLog(const std::string& path) {
  std::vector<Row> rows;
  std::istringstream in(ReadFile(path));
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    Row row;
    fields >> row.seconds >> row.tag;
    if (row.tag == "OUT" || row.tag == "SEND") {
      std::size_t count = 0;
      std::string literal;
      fields >> count >> std::ws;
      std::getline(fields, literal);
      row.bytes = DecodeBytesLiteral(literal);
      if (row.bytes.size() != count) throw std::runtime_error("byte count differs in: " + text);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

class RecordingSink : public player::StatusWalkSink {
 public:
  void SendPauseQuery() override { ++pauseQueries; }
  Next Screenshot(std::string_view imageName) override {
    images.emplace_back(imageName);
    return Next::Continue;
  }
  int pauseQueries = 0;
  std::vector<std::string> images;
};

// The fields right after a launch (ResetPlaybackInfo), with codec names of a previous media.
PlaybackStatus Launched() {
  PlaybackStatus s;
  s.Duration = -1.0f;
  s.Volume = 150;
  s.AudioInfo.Codec = "previous";
  return s;
}

// What a control that polls every 250 ms would have gone through.
struct TickReplay {
  PlaybackStatus status = Launched();
  RecordingSink sink;
  std::vector<PlaybackStatus> atStart;  // the fields after each read holding "Starting playback..."
  std::vector<int> volumes;             // Volume after each read that changed it
  Lines keptLines;                      // every line left for OnFeedback, all reads together
  bool exited = false;

  void Run(const std::vector<Row>& rows) {
    long tick = -1;
    std::string read;
    for (const Row& row : rows) {
      const long rowTick = static_cast<long>(std::floor(row.seconds / 0.25));
      if (rowTick != tick) {
        Walk(read);
        tick = rowTick;
      }
      if (row.tag == "OUT") read += row.bytes;
      // The control's own queries set the flags that the walk's guards test.
      if (row.tag == "SEND" && row.bytes == "pausing_keep_force get_time_pos\n") status.TimeQueryPending = true;
      if (row.tag == "SEND" && row.bytes.starts_with("pausing_keep_force volume ")) status.VolumeQueryPending = true;
    }
    Walk(read);
  }

  void Walk(std::string& read) {
    if (read.empty()) return;
    Lines lines = player::CutLines(read);
    read.clear();
    const int volumeBefore = status.Volume;
    const player::WalkResult result = player::WalkOutputLines(lines, status, {true, true}, sink);
    if (result.Started) atStart.push_back(status);
    if (status.Volume != volumeBefore) volumes.push_back(status.Volume);
    exited = exited || result.Exited;
    keptLines.insert(keptLines.end(), lines.begin(), lines.end());
  }
};

int CountStartingWith(const Lines& lines, const std::string& prefix) {
  int count = 0;
  for (const std::string& line : lines) count += line.starts_with(prefix) ? 1 : 0;
  return count;
}

TEST(TranscriptReplayTest, AviWithoutSoundTickByTick) {
  TickReplay replay;
  replay.Run(ReadLog(kData + "/main_avi_default.log"));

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
  EXPECT_TRUE(replay.exited);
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
  replay.Run(ReadLog(kData + "/main_mkv_utf8_pulse.log"));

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
  EXPECT_TRUE(replay.exited);
  EXPECT_EQ(replay.status.Position, 0.3f);
  EXPECT_EQ(CountStartingWith(replay.keptLines, "ANS_volume="), 0);
  EXPECT_EQ(CountStartingWith(replay.keptLines, "ANS_TIME_POSITION="), 0);
  EXPECT_EQ(CountStartingWith(replay.keptLines, "ID_FILENAME=/home/viewer/Videos/samples/vidéo_été_Ünïcödé_日本.mkv"),
            1);
}

TEST(TranscriptReplayTest, AviWithoutSoundAsOneRead) {
  Lines lines = player::CutLines(ReadFile(kData + "/main_avi_default.stdout.raw"));
  ASSERT_EQ(lines.size(), 137u);
  PlaybackStatus status = Launched();
  status.TimeQueryPending = true;
  RecordingSink sink;

  const player::WalkResult result = player::WalkOutputLines(lines, status, {true, true}, sink);

  EXPECT_TRUE(result.Started);
  EXPECT_TRUE(result.Exited);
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
  EXPECT_EQ(sink.images, (std::vector<std::string>{"shot0001.png"}));
  EXPECT_EQ(lines.size(), 137u - 3u);
  EXPECT_EQ(CountStartingWith(lines, "ANS_TIME_POSITION="), 6);
  EXPECT_EQ(CountStartingWith(lines, "*** screenshot"), 0);
  EXPECT_EQ(CountStartingWith(lines, "sending VFCTRL_SCREENSHOT!"), 0);
  EXPECT_EQ(lines.back(), "ID_EXIT=QUIT");
}

TEST(TranscriptReplayTest, MkvWithSoundAsOneRead) {
  Lines lines = player::CutLines(ReadFile(kData + "/main_mkv_utf8_pulse.stdout.raw"));
  ASSERT_EQ(lines.size(), 132u);
  PlaybackStatus status = Launched();
  status.Volume = 0;
  status.VolumeQueryPending = true;
  status.TimeQueryPending = true;
  RecordingSink sink;

  player::WalkOutputLines(lines, status, {true, true}, sink);

  // Three volume answers, all removed; the latest (150 after "loadfile") stays in Volume.
  EXPECT_EQ(status.Volume, 150);
  EXPECT_FALSE(status.VolumeQueryPending);
  EXPECT_EQ(status.Position, 0.3f);
  EXPECT_EQ(status.Duration, 5.04f);
  EXPECT_EQ(status.AudioInfo.Codec, "mpg123");
  EXPECT_EQ(lines.size(), 132u - 6u);
  EXPECT_EQ(CountStartingWith(lines, "ANS_volume="), 0);
  EXPECT_EQ(CountStartingWith(lines, "ANS_TIME_POSITION="), 6);
}

}  // namespace
