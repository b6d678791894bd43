#include "player/status_walk.h"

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
bool ApplyAnswer(const ClassifiedLine& line, PlaybackStatus& status, const WalkOptions& options,
                 StatusWalkSink& sink, TakenKeys& taken, WalkResult& result) {
  const std::string_view value = line.Value;
  switch (line.Key) {
    case AnswerKey::TimePosition:
      // Only the answer to our own pending query is taken; once taken, the query is answered, so an
      // earlier answer in the same read stays in the list.
      if (!options.OnPlayingAssigned || !status.TimeQueryPending) return false;
      // The same position twice: playback may have stopped moving, so ask whether it is paused.
      if (value == status.LastTimeAnswer) sink.SendPauseQuery();
      status.LastTimeAnswer = value;
      status.Position =
          StoreAsFloat(ReadNumber(value, 0.0) - static_cast<double>(status.StartTime));
      status.TimeQueryPending = false;
      return true;
    case AnswerKey::Volume:
      if (taken.TakeFirst(line.Key)) status.Volume = ReadVolume(value);
      status.VolumeQueryPending = false;
      return true;
    case AnswerKey::Exit:
      result.Exited = true;
      return false;
    case AnswerKey::Other:
      return false;
    default:
      break;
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
    case AnswerKey::AudioBitrate:
      status.AudioInfo.Bitrate = static_cast<float>(ReadWhole(value));
      break;
    default: break;
  }
  return false;
}

}  // namespace

WalkResult WalkOutputLines(std::vector<std::string>& lines, PlaybackStatus& status,
                           const WalkOptions& options, StatusWalkSink& sink) {
  WalkResult result;
  TakenKeys taken;
  std::vector<bool> consumed(lines.size(), false);
  bool anyConsumed = false;
  std::string lowered;  // reused for every line: one buffer for the whole walk

  for (std::size_t i = lines.size(); i-- > 0;) {
    AssignLowerAscii(lowered, lines[i]);
    const ClassifiedLine line = ClassifyLine(lowered);
    switch (line.Kind) {
      case LineKind::Answer:
        if (ApplyAnswer(line, status, options, sink, taken, result)) {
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
          RemoveConsumed(lines, consumed);
          return result;
        }
        break;
      }
      case LineKind::VfctrlScreenshot:
        consumed[i] = true;
        anyConsumed = true;
        break;
      case LineKind::Other:
        break;
    }
  }
  if (anyConsumed) RemoveConsumed(lines, consumed);
  return result;
}

}  // namespace player
