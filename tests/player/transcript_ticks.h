#pragma once
// What the player control, polling every 250 ms, would have gone through on a recorded transcript of the
// real MPlayer: each command the recording wrote counted as the control counts its own, what MPlayer had
// not yet read of its input looked at before each read, and each 250 ms of standard output walked as one
// read. Header only: shared by the replay tests and by the fuzz target's property over tag values.

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "player/output_lines.h"
#include "player/playback_loop_watch.h"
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
  std::vector<std::string> kept;  // the lines left for OnFeedback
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
    for (const fakes::TTranscriptRow& row : rows) {
      const long rowTick = static_cast<long>(std::floor(row.seconds / 0.25));
      if (rowTick != tick) {
        if (tick >= 0) {
          Walk(read, input, static_cast<double>(tick + 1) * 0.25);
          // The ticks without output still look at what MPlayer has read.
          for (long t = tick + 2; t <= rowTick; ++t) loop_.Look(input.WaitingAt(static_cast<double>(t) * 0.25));
        }
        tick = rowTick;
      }
      if (row.kind == fakes::TRowKind::Out) read += row.bytes;
      if (row.tag == "SEND") Sent(row.bytes);
    }
    Walk(read, input, static_cast<double>(tick + 1) * 0.25);
  }

  player::PlaybackStatus status;
  RecordingSink sink;
  std::vector<Walked> walks;

 private:
  // The control's own bookkeeping of what it writes.
  void Sent(const std::string& bytes) {
    loop_.Wrote(bytes.size());
    if (bytes == "pausing_keep_force get_time_pos\n") player::TimeQuerySent(status);
    if (bytes == "pausing_keep_force get_property volume\n") player::VolumeQuerySent(status);
    if (bytes == "pausing_keep_force get_property pause\n") player::PauseQuerySent(status);
    if (bytes.starts_with("pausing_keep_force volume ")) status.VolumeQueryPending = true;
    if (bytes.starts_with("pausing_keep_force loadfile ")) {
      player::BeginOpen(status, bytes.substr(28, bytes.size() - 29));
      loop_.LoadfileWritten();
    }
  }

  void Walk(std::string& read, const InputModel& input, double seconds) {
    loop_.Look(input.WaitingAt(seconds));
    if (read.empty()) return;
    std::vector<std::string> lines = player::CutLines(read);
    read.clear();
    const player::WalkResult result = player::WalkOutputLines(lines, status, {true, true, loop_.Reached()}, sink);
    walks.push_back({seconds, status, result.Started, std::move(lines)});
  }

  std::string name_;
  player::PlaybackLoopWatch loop_;
};

}  // namespace transcript_ticks
