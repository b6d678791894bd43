#include "fuzz/stream_title_input.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "player/status_walk.h"
#include "tests/fakes/transcript_log.h"
#include "tests/player/transcript_ticks.h"

namespace fuzz {

namespace {

using transcript_ticks::Rows;

// How MPlayer prints one message: a C string (it ends at the first NUL) formatted into a buffer of 3072
// bytes.
std::string Message(std::string_view prefix, std::string_view value, std::string_view end) {
  std::string message = std::string(prefix) + std::string(value.substr(0, value.find('\0'))) + std::string(end);
  if (message.size() > 3071) message.resize(3071);
  return message;
}

// The recorded run with the two messages that hold the title replaced.
Rows WithTitle(std::string_view title) {
  static const Rows recorded = fakes::ReadTranscript(VIDMORA_STREAM_TRANSCRIPT);
  const std::string name = Message("ID_AID_1_NAME=", title, "\n");
  const std::string lavf = Message(", ", title, "");
  Rows rows = recorded;
  int replaced = 0;
  for (fakes::TTranscriptRow& row : rows) {
    if (row.kind != fakes::TRowKind::Out) continue;
    if (row.bytes == "ID_AID_1_NAME=Commentary\n") {
      row.bytes = name;
      ++replaced;
    } else if (row.bytes == ", Commentary") {
      row.bytes = lavf;
      ++replaced;
    }
  }
  if (replaced != 2) std::abort();  // the recording no longer holds the title
  return rows;
}

// Replays the run: what the title can change is the lists (and the bookkeeping of the lines that fill
// them), and the video codec's name and the tags, printed after it (text shown as text).
transcript_ticks::ComparableRun Replay(const Rows& rows) {
  return transcript_ticks::ReplayComparable(rows, "/tmp/viewer/Videos/samples/tracks.mkv",
                                            [](player::PlaybackStatus& status) {
                                              status.Streams = {};
                                              status.StreamLinesOpen = false;
                                              status.OpeningSubtitleFiles.clear();
                                              status.VideoInfo.Codec.clear();
                                              status.ClipInfo.clear();
                                            });
}

}  // namespace

void RunStreamTitle(std::string_view value) {
  static const transcript_ticks::ComparableRun recorded = Replay(WithTitle("Commentary"));
  if (!(Replay(WithTitle(value)) == recorded)) std::abort();
}

}  // namespace fuzz
