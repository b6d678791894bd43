// A run that MPlayer started but that plays nothing. MPlayer says "Starting playback..." for files it
// cannot really play: an MP4 cut short before its index was written is found broken by the demuxers
// that know MP4, and then taken by another (DV) for a fraction of a second of nothing; a file whose
// every picture fails to decode goes on for its whole length with a still, empty view. Neither ends
// with a failure of its own. This watch tells them from what MPlayer writes. Pure.
#pragma once

#include <string>
#include <vector>

namespace app {

enum class SilentRun {
  No,
  // MPlayer found the file's structure broken before it started playback anyway.
  Damaged,
  // Playback shows no picture and plays no sound, while not paused, for kQuietPolls polls.
  NothingShownOrHeard,
};

class SilentPlaybackWatch {
 public:
  // Polls come every half second or so: some three to four seconds, in which a playing file would
  // have shown its first picture many times over.
  static constexpr int kQuietPolls = 6;

  // A new run: everything learnt of the previous one is forgotten.
  void RunStarting();
  // Lines MPlayer wrote, from either stream.
  void Take(const std::vector<std::string>& lines);
  void PlaybackStarted();
  // A poll of the run; `paused` as the player view has it.
  void Polled(bool paused);

  SilentRun Verdict() const;
  // MPlayer's line behind the verdict, or empty.
  std::string Words() const;

 private:
  bool began_ = false;
  bool no_sound_ = false;  // "Audio: no sound": no sound stream, no decoder for it, or no output
  bool picture_ = false;   // "VO: [...]": the video output was set up for a first decoded picture
  int quiet_polls_ = 0;
  std::string damage_;        // MPlayer's line saying the file is broken
  std::string decode_error_;  // MPlayer's first line saying a picture could not be decoded
};

}  // namespace app
