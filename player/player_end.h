// How a player run ended, and MPlayer's own words for why. MPlayer ends with exit code 0 on a file it
// cannot open or play ("Exiting... (End of file)"), and says why only in a line of its output; a crash
// it catches itself ends with code 1 and a line naming the signal. These lines are picked out of the
// run's output as it is read, so that the reason is at hand when the run ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace player {

// How telling a line of MPlayer's output is about why it stopped or could not start: a crash outranks
// a file whose structure MPlayer found broken, which outranks a file it could not read, which
// outranks a sound output it could not open.
enum class EndReasonRank { NoReason, SoundOutput, File, Damaged, Signal };
EndReasonRank RankEndReason(std::string_view line);

// Keeps the most telling reason line of one run; of equally telling ones, the first. Once playback
// has begun, a file or sound output line no longer explains an end (the file did play; a video plays
// on without sound): only a crash does, or a broken structure. MPlayer goes on to other demuxers
// after one has found the file broken, and one of them may take the rest of it for something else
// and "play" it: what it plays is not the file's content, so that line stays the reason.
class EndReasonWatch {
 public:
  void Clear();
  void Take(const std::vector<std::string>& lines);
  void PlaybackBegan();
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
  EndReasonRank rank_ = EndReasonRank::NoReason;
  bool began_ = false;
};

// The end of the last player run, from its Stop until the next Play.
struct TPlayerEnd {
  // Stop was called from outside (the user opened another file, closed the window), not by the poll
  // that found the player ended or exiting by itself.
  bool Requested = true;
  // "Starting playback..." came before the end.
  bool PlaybackBegan = false;
  // The raw wait status (exit code * 256, or the signal number); -1 when the player had not ended yet.
  int ExitStatus = -1;
  // MPlayer's own line saying why, or empty.
  std::string Reason;
};

}  // namespace player
