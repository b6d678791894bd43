// Whether MPlayer has reached the playback loop of the file it opened, told by what it has taken from
// its standard input. MPlayer reads its commands only in that loop: while it opens a file it reads
// none (they wait in the pipe), and it prints every text it takes from the file (tags, stream titles,
// its name) before it enters the loop. So once it has taken a byte written after the file began to
// open, all it prints from then on is its own. Pure: the control passes the counts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace player {

class PlaybackLoopWatch {
 public:
  // A new MPlayer: nothing written to it yet.
  void Launched();
  // `bytes` more were written to MPlayer's standard input.
  void Wrote(std::size_t bytes);
  // A "loadfile" was just written (its bytes already passed to Wrote). MPlayer reads it in the loop of
  // the file it plays, together with whatever waits behind it, then opens the new file: only a byte
  // written after it was seen taken shows the new file's loop.
  void LoadfileWritten();
  // What still waits in the pipe, looked at before a read of MPlayer's output.
  void Look(std::size_t waiting);
  // Once true, it stays so until the next "loadfile" or launch: a look then changes nothing.
  bool Reached() const { return reached_; }

 private:
  std::uint64_t written_ = 0;
  // The loop is reached once MPlayer has taken more than this many bytes.
  std::uint64_t mark_ = 0;
  // The bytes up to the end of a "loadfile" not yet seen taken, if there is one.
  std::uint64_t loadfileEnd_ = 0;
  bool loadfilePending_ = false;
  bool reached_ = false;
};

}  // namespace player
