// Applying one read of MPlayer's standard output to the control's playback fields: the walk from the
// last line to the first that takes answers and identification lines, removes the consumed ones,
// and reports what the tick must do next. Pure: side effects go through StatusWalkSink.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace player {

struct TVideoInfo {
  std::string Codec;
  std::string Format;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  float Fps = 0.0f;
  std::int32_t Bitrate = 0;
  friend bool operator==(const TVideoInfo&, const TVideoInfo&) = default;
};

struct TAudioInfo {
  std::string Codec;
  std::string Format;
  float Bitrate = 0.0f;
  std::int32_t Channels = 0;
  std::int32_t SampleRate = 0;
  friend bool operator==(const TAudioInfo&, const TAudioInfo&) = default;
};

// The fields that MPlayer's answers write.
struct PlaybackStatus {
  float Position = 0.0f;
  std::string LastTimeAnswer;
  bool TimeQueryPending = false;
  // MPlayer answers its queries in the order they came. The time queries sent to the running player
  // and not answered yet, and how many of the answers still to come were asked for before the latest
  // position write: those tell a position from before the seek and are not taken.
  std::uint32_t TimeQueriesUnanswered = 0;
  std::uint32_t StaleTimeAnswers = 0;
  bool VolumeQueryPending = false;
  float StartTime = 0.0f;
  float Duration = 0.0f;
  std::int32_t Volume = 0;
  bool Paused = false;
  TVideoInfo VideoInfo;
  TAudioInfo AudioInfo;
  friend bool operator==(const PlaybackStatus&, const PlaybackStatus&) = default;
};

// What the walk hands back to its caller while it runs.
class StatusWalkSink {
 public:
  enum class Next {
    Continue,  // go on with the walk
    Finish,    // stop walking; the line list and status are still valid (remove what was consumed)
    Abandon,   // stop at once and touch nothing more: the list or status may be gone
  };
  virtual ~StatusWalkSink() = default;
  // A time-position answer repeated the previous one: ask MPlayer whether it is paused.
  virtual void SendPauseQuery() = 0;
  // A screenshot line named this image (not yet joined to the working directory).
  virtual Next Screenshot(std::string_view imageName) = 0;
};

struct WalkOptions {
  bool OnPlayAssigned = false;
  bool OnPlayingAssigned = false;
};

struct WalkResult {
  bool Started = false;  // "starting playback..." seen while OnPlay is assigned
  bool Exited = false;   // an answer with key "exit" seen
  bool Abandoned = false;
};

// Walks `lines` (as read, not lower-cased) from the last to the first. Time-position answers are
// counted against the queries they answer; the latest of the read is taken unless every one of them
// answers a query sent before the latest position write. Within the read, the latest
// line carrying a key gives that key's value; which lines are removed does not depend on that (every
// volume answer, the time answer taken, the screenshot and "sending vfctrl_screenshot!" lines).
// Text values are stored lower-cased.
// Consumed lines are removed in one pass at the end so that the walk costs time linear in the number
// of lines. sink.Screenshot is called for every screenshot line, latest first; Finish stops the walk
// and still removes the consumed lines, Abandon returns at once with `lines` and `status` untouched
// from then on.
WalkResult WalkOutputLines(std::vector<std::string>& lines, PlaybackStatus& status, const WalkOptions& options,
                           StatusWalkSink& sink);

}  // namespace player
