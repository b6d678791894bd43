#include "player/status_walk.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "player/numbers.h"
#include "player/output_lines.h"

namespace player {

namespace {

// Which keys have already been taken in this read. The walk runs from the latest line back, so
// the first line seen for a key is the latest one, and its value is the one that stays.
class TakenKeys {
 public:
  // True the first time a key is offered, false afterwards.
  bool TakeFirst(AnswerKey key) {
    bool& taken = taken_[static_cast<std::size_t>(key)];
    if (taken) return false;
    taken = true;
    return true;
  }

 private:
  std::array<bool, static_cast<std::size_t>(AnswerKey::AudioBitrate) + 1> taken_{};
};

// Removes the consumed lines in one pass, keeping the order of the others.
void RemoveConsumed(std::vector<std::string>& lines, const std::vector<bool>& consumed) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (consumed[i]) continue;
    if (kept != i) lines[kept] = std::move(lines[i]);
    ++kept;
  }
  lines.resize(kept);
}

// Applies one answer line; returns true when the line is consumed.
bool ApplyAnswer(const ClassifiedLine& line, PlaybackStatus& status, TakenKeys& taken, WalkResult& result) {
  const std::string_view value = line.Value;
  switch (line.Key) {
    case AnswerKey::TimePosition:
      // Settled once the whole read is known (TimeAnswers), as only then is it known which of the
      // read's answers are stale.
      return false;
    case AnswerKey::Volume:
      if (taken.TakeFirst(line.Key)) status.Volume = ReadVolume(value);
      status.VolumeQueryPending = false;
      return true;
    case AnswerKey::Exit: result.Exited = true; return false;
    case AnswerKey::Other: return false;
    default: break;
  }
  if (!taken.TakeFirst(line.Key)) return false;
  switch (line.Key) {
    case AnswerKey::VideoWidth: status.VideoInfo.Width = ReadWhole(value); break;
    case AnswerKey::VideoHeight: status.VideoInfo.Height = ReadWhole(value); break;
    case AnswerKey::VideoFps: status.VideoInfo.Fps = StoreAsFloat(ReadNumber(value, 0.0)); break;
    case AnswerKey::VideoFormat: status.VideoInfo.Format = value; break;
    case AnswerKey::VideoCodec: status.VideoInfo.Codec = value; break;
    case AnswerKey::VideoBitrate: status.VideoInfo.Bitrate = ReadWhole(value); break;
    case AnswerKey::StartTime: status.StartTime = StoreAsFloat(ReadNumber(value, 0.0)); break;
    case AnswerKey::Pause: status.Paused = value == "yes"; break;
    case AnswerKey::Length: status.Duration = StoreAsFloat(ReadNumber(value, -1.0)); break;
    case AnswerKey::AudioRate: status.AudioInfo.SampleRate = ReadWhole(value); break;
    case AnswerKey::AudioNch: status.AudioInfo.Channels = ReadWhole(value); break;
    case AnswerKey::AudioFormat: status.AudioInfo.Format = value; break;
    case AnswerKey::AudioCodec: status.AudioInfo.Codec = value; break;
    case AnswerKey::AudioBitrate: status.AudioInfo.Bitrate = static_cast<float>(ReadWhole(value)); break;
    default: break;
  }
  return false;
}

// The time-position answers of one read: how many, and the latest.
struct TimeAnswers {
  std::uint32_t Count = 0;
  std::size_t Latest = 0;
  std::string Value;  // of the latest, lower-cased

  void Seen(std::size_t index, std::string_view value) {
    if (Count++ == 0) {
      Latest = index;
      Value = value;
    }
  }

  // Counts the answers against the queries and takes the latest one unless it answers a query sent
  // before the latest position write; returns true when that line is consumed.
  bool Settle(PlaybackStatus& status, const WalkOptions& options, StatusWalkSink& sink) const {
    if (Count == 0) return false;
    const std::uint32_t stale = std::min(status.StaleTimeAnswers, Count);
    status.StaleTimeAnswers -= stale;
    status.TimeQueriesUnanswered -= std::min(status.TimeQueriesUnanswered, Count);
    // Every answer of the read was asked for before the seek: the stored target stays.
    if (stale == Count) return false;
    // Only the answer to our own pending query is taken; once taken, the query is answered, so an
    // earlier answer in the same read stays in the list.
    if (!options.OnPlayingAssigned || !status.TimeQueryPending) return false;
    // The same position twice: playback may have stopped moving, so ask whether it is paused.
    if (Value == status.LastTimeAnswer) sink.SendPauseQuery();
    status.LastTimeAnswer = Value;
    status.Position = StoreAsFloat(ReadNumber(Value, 0.0) - static_cast<double>(status.StartTime));
    status.TimeQueryPending = false;
    return true;
  }
};

}  // namespace

WalkResult WalkOutputLines(std::vector<std::string>& lines, PlaybackStatus& status, const WalkOptions& options,
                           StatusWalkSink& sink) {
  WalkResult result;
  TakenKeys taken;
  std::vector<bool> consumed(lines.size(), false);
  bool anyConsumed = false;
  std::string lowered;  // reused for every line: one buffer for the whole walk
  TimeAnswers timeAnswers;
  auto settleTimeAnswers = [&] {
    if (!timeAnswers.Settle(status, options, sink)) return;
    consumed[timeAnswers.Latest] = true;
    anyConsumed = true;
  };

  for (std::size_t i = lines.size(); i-- > 0;) {
    AssignLowerAscii(lowered, lines[i]);
    const ClassifiedLine line = ClassifyLine(lowered);
    switch (line.Kind) {
      case LineKind::Answer:
        if (line.Key == AnswerKey::TimePosition) timeAnswers.Seen(i, line.Value);
        if (ApplyAnswer(line, status, taken, result)) {
          consumed[i] = true;
          anyConsumed = true;
        }
        break;
      case LineKind::StartingPlayback:
        if (options.OnPlayAssigned) result.Started = true;
        break;
      case LineKind::Screenshot: {
        consumed[i] = true;
        anyConsumed = true;
        const StatusWalkSink::Next next = sink.Screenshot(ScreenshotImageName(lowered));
        if (next == StatusWalkSink::Next::Abandon) {
          result.Abandoned = true;
          return result;
        }
        if (next == StatusWalkSink::Next::Finish) {
          settleTimeAnswers();
          RemoveConsumed(lines, consumed);
          return result;
        }
        break;
      }
      case LineKind::VfctrlScreenshot:
        consumed[i] = true;
        anyConsumed = true;
        break;
      case LineKind::Other: break;
    }
  }
  settleTimeAnswers();
  if (anyConsumed) RemoveConsumed(lines, consumed);
  return result;
}

}  // namespace player
