#pragma once
// What the player control, polling every 250 ms, would have gone through on a recorded transcript of the
// real MPlayer: each command the recording wrote counted as the control counts its own, what MPlayer had
// not yet read of its input looked at before each read, and each 250 ms of standard output walked as one
// read. Header only: shared by the replay tests and by the fuzz target's property over tag values.

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "player/output_lines.h"
#include "player/playback_loop_watch.h"
#include "player/slave_commands.h"
#include "player/status_walk.h"
#include "tests/fakes/transcript_log.h"

namespace transcript_ticks {

using Rows = std::vector<fakes::TTranscriptRow>;

// What MPlayer had not read of its input at a moment of the recording. Logs recorded with STDIN rows say
// it; for older logs it is modelled on what those rows show: MPlayer takes a command as soon as it is
// written while it plays a file, and only once playback begins while it opens one (a new player, or
// after "loadfile").
class InputModel {
 public:
  explicit InputModel(const Rows& rows) {
    for (const fakes::TTranscriptRow& row : rows) {
      if (row.tag == "STDIN") watched_.emplace_back(row.seconds, row.waiting);
    }
    if (!watched_.empty()) return;
    std::vector<double> starts;  // when each "Starting playback..." came
    for (const fakes::TTranscriptRow& row : rows) {
      if (row.kind == fakes::TRowKind::Out && ("\n" + row.bytes).find("\nStarting playback...\n") != std::string::npos)
        starts.push_back(row.seconds);
    }
    double openedAt = 0.0;  // when the file being played began to open
    for (const fakes::TTranscriptRow& row : rows) {
      if (row.tag != "SEND") continue;
      double takenAt = row.seconds;
      for (double start : starts) {
        if (start >= openedAt) {
          takenAt = std::max(takenAt, start);
          break;
        }
      }
      modelled_.push_back({row.seconds, takenAt, row.bytes.size()});
      if (row.bytes.find("loadfile") != std::string::npos) openedAt = row.seconds;
    }
  }

  std::size_t WaitingAt(double seconds) const {
    if (!watched_.empty()) {
      std::size_t waiting = 0;
      for (const auto& [at, count] : watched_) {
        if (at > seconds) break;
        waiting = count;
      }
      return waiting;
    }
    std::size_t waiting = 0;
    for (const Sent& sent : modelled_) {
      if (sent.writtenAt <= seconds && sent.takenAt > seconds) waiting += sent.bytes;
    }
    return waiting;
  }

 private:
  struct Sent {
    double writtenAt;
    double takenAt;
    std::size_t bytes;
  };
  std::vector<std::pair<double, std::size_t>> watched_;
  std::vector<Sent> modelled_;
};

// Records what the walk asks of the control. The pause queries of the recording are its SEND rows; these
// are the ones the control would have sent.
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

// One read as the control walked it.
struct Walked {
  double seconds = 0;  // when the read was taken
  player::PlaybackStatus status;
  bool started = false;
  std::vector<std::string> kept;              // the lines left for OnFeedback
  std::vector<player::TSubtitleFile> loaded;  // pending loads that MPlayer loaded
  std::vector<std::string> refused;           // pending loads that it refused
};

class TickReplay {
 public:
  // `launched`: the fields right after a launch; `name`: the media name MPlayer was given.
  TickReplay(player::PlaybackStatus launched, std::string name) : status(std::move(launched)), name_(std::move(name)) {}

  void Run(const Rows& rows) {
    const InputModel input(rows);
    player::BeginOpen(status, name_);
    loop_.Launched();
    long tick = -1;
    std::string read;
    std::string errors;
    for (const fakes::TTranscriptRow& row : rows) {
      const long rowTick = static_cast<long>(std::floor(row.seconds / 0.25));
      if (rowTick != tick) {
        if (tick >= 0) {
          Walk(read, errors, input, static_cast<double>(tick + 1) * 0.25);
          // The ticks without output still look at what MPlayer has read.
          for (long t = tick + 2; t <= rowTick; ++t) loop_.Look(input.WaitingAt(static_cast<double>(t) * 0.25));
        }
        tick = rowTick;
      }
      if (row.kind == fakes::TRowKind::Out) read += row.bytes;
      if (row.kind == fakes::TRowKind::Err) errors += row.bytes;
      if (row.tag == "SEND") Sent(row.bytes);
    }
    Walk(read, errors, input, static_cast<double>(tick + 1) * 0.25);
  }

  player::PlaybackStatus status;
  RecordingSink sink;
  std::vector<Walked> walks;

 private:
  // The control's own bookkeeping of what it writes; a row may hold several commands written at once.
  void Sent(const std::string& bytes) {
    loop_.Wrote(bytes.size());
    bool loadfile = false;
    for (const std::string& command : player::CutLines(bytes)) {
      if (command == "pausing_keep_force get_time_pos") player::TimeQuerySent(status);
      if (command == "pausing_keep_force get_property volume") player::VolumeQuerySent(status);
      if (command == "pausing_keep_force get_property pause") player::PauseQuerySent(status);
      for (const player::StreamQuery query : player::kStreamQueries) {
        if (command == "pausing_keep_force " + player::StreamQueryCommand(query))
          player::StreamQuerySent(status, query);
      }
      if (command.starts_with("pausing_keep_force sub_load ")) player::SubtitleLoadSent(status, command.substr(28));
      if (command.starts_with("pausing_keep_force volume ")) status.VolumeQueryPending = true;
      if (command.starts_with("pausing_keep_force loadfile ")) {
        player::BeginOpen(status, command.substr(28));
        loadfile = true;
      }
    }
    if (loadfile) loop_.LoadfileWritten();
  }

  void Walk(std::string& read, std::string& errors, const InputModel& input, double seconds) {
    loop_.Look(input.WaitingAt(seconds));
    if (read.empty() && errors.empty()) return;
    Walked walked{seconds, status, false, {}, {}, {}};
    std::array<bool, player::kStreamQueryKinds> answered{};
    if (!read.empty()) {
      std::vector<std::string> lines = player::CutLines(read);
      read.clear();
      player::WalkResult result = player::WalkOutputLines(lines, status, {true, true, loop_.Reached()}, sink);
      walked.started = result.Started;
      walked.kept = std::move(lines);
      walked.loaded = std::move(result.LoadedSubtitleFiles);
      answered = result.StreamAnswers;
      walked.refused = player::TakeIgnoredSubtitleLoads(status, loop_.Reached());
    }
    // Standard error as the control reads it after the output: the stream queries MPlayer could not
    // answer, and the loads it refused.
    for (const std::string& line : player::CutLines(errors)) {
      const player::StreamErrorLine taken = player::TakeStreamErrorLine(status, line, loop_.Reached(), answered);
      if (taken.RefusedLoad) walked.refused.push_back(*taken.RefusedLoad);
    }
    errors.clear();
    walked.status = status;
    walks.push_back(std::move(walked));
  }

  std::string name_;
  player::PlaybackLoopWatch loop_;
};

// A recorded run replayed for comparing with the same run where text from the file differs: read by
// read, what the walk left with the fields that such text may set cleared by `withoutText` (text is
// shown as text and steers nothing else), and what the sink was asked.
struct ComparableRun {
  struct Read {
    player::PlaybackStatus status;
    bool started = false;
    std::vector<player::TSubtitleFile> loaded;
    std::vector<std::string> refused;
    friend bool operator==(const Read&, const Read&) = default;
  };
  std::vector<Read> reads;
  int pauseQueries = 0;
  std::vector<std::string> images;
  friend bool operator==(const ComparableRun&, const ComparableRun&) = default;
};

// Replays `rows` as the control polls a player launched on the media name `name`.
inline ComparableRun ReplayComparable(const Rows& rows, std::string name,
                                      const std::function<void(player::PlaybackStatus&)>& withoutText) {
  player::PlaybackStatus launched;
  launched.Duration = -1.0f;
  launched.Volume = 150;
  TickReplay replay(launched, std::move(name));
  replay.Run(rows);
  ComparableRun run;
  for (const Walked& walk : replay.walks) {
    ComparableRun::Read read{walk.status, walk.started, walk.loaded, walk.refused};
    withoutText(read.status);
    run.reads.push_back(std::move(read));
  }
  run.pauseQueries = replay.sink.pauseQueries;
  run.images = replay.sink.images;
  return run;
}

}  // namespace transcript_ticks
