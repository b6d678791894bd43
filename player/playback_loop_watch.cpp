#include "player/playback_loop_watch.h"

namespace player {

void PlaybackLoopWatch::Launched() { *this = {}; }

void PlaybackLoopWatch::Wrote(std::size_t bytes) { written_ += bytes; }

void PlaybackLoopWatch::LoadfileWritten() {
  reached_ = false;
  loadfilePending_ = true;
  loadfileEnd_ = written_;
}

void PlaybackLoopWatch::Look(std::size_t waiting) {
  if (waiting > written_) return;  // not what was written here: learn nothing
  const std::uint64_t taken = written_ - waiting;
  if (loadfilePending_) {
    if (taken < loadfileEnd_) return;
    // MPlayer took the "loadfile" and may have taken all that waited behind it at the same time.
    loadfilePending_ = false;
    mark_ = written_;
    return;
  }
  if (taken > mark_) reached_ = true;
}

}  // namespace player
