/*
 * Gathers what MPlayer writes during one run, and how many unpaused polls pass after playback
 * began, and judges from these whether the run plays nothing. RunStarting resets all of it; Take,
 * PlaybackStarted and Polled feed the state that Verdict and Words read.
 */
#include "app/logic/silent_playback.h"

#include "player/player_end.h"

namespace app {

void SilentPlaybackWatch::RunStarting() { *this = SilentPlaybackWatch(); }

void SilentPlaybackWatch::Take(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line == "Audio: no sound") {
      no_sound_ = true;
    } else if (line.starts_with("VO: [")) {
      picture_ = true;
    } else if (line.starts_with("Error while decoding frame!")) {
      if (decode_error_.empty()) decode_error_ = line;
    } else if (damage_.empty() && player::RankEndReason(line) == player::EndReasonRank::Damaged) {
      damage_ = line;
    }
  }
}

void SilentPlaybackWatch::PlaybackStarted() { began_ = true; }

void SilentPlaybackWatch::Polled(bool paused) {
  // The count stops at kQuietPolls, since Verdict only asks whether it was reached.
  if (began_ && !paused && quiet_polls_ < kQuietPolls) ++quiet_polls_;
}

SilentRun SilentPlaybackWatch::Verdict() const {
  if (!began_) return SilentRun::No;
  // A damaged file outranks the quiet check, even when a picture was shown.
  if (!damage_.empty()) return SilentRun::Damaged;
  if (no_sound_ && !picture_ && quiet_polls_ >= kQuietPolls) return SilentRun::NothingShownOrHeard;
  return SilentRun::No;
}

std::string SilentPlaybackWatch::Words() const {
  switch (Verdict()) {
    case SilentRun::Damaged: return damage_;
    case SilentRun::NothingShownOrHeard: return decode_error_;
    case SilentRun::No: break;
  }
  return {};
}

}  // namespace app
