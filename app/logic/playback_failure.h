// Telling the user that a file could not be played, or that playback broke off: which ends of the
// player are failures, the plain sentence that says why for the cases MPlayer's words are known, and
// the text of the failures of one list of files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/silent_playback.h"
#include "player/player_end.h"

namespace app {

// What the file named to the player is on disk, looked at when a run failed: MPlayer says nothing
// at all about an empty file or a folder.
enum class FileOnDisk { Unknown, Missing, Folder, Empty, Present };

// What the window knows of a run beside its end.
struct RunFacts {
  FileOnDisk File = FileOnDisk::Unknown;
  // A run the window stopped itself because it played nothing.
  SilentRun Silent = SilentRun::No;
  // MPlayer's line behind a silent run, when it wrote one.
  std::string SilentWords;
};

struct PlaybackFailure {
  std::string File;
  // Playback had begun and broke off, rather than never beginning.
  bool BrokeOff = false;
  // Why, in a plain sentence for the known cases ("le fichier est vide."), otherwise MPlayer's own line.
  std::string Why;
  // MPlayer's own line behind it, or empty; the log window has it among the rest.
  std::string PlayerWords;

  // "Impossible de lire « FILE » : WHY" or "Lecture de « FILE » interrompue : WHY".
  std::string Message() const;
  // The message, followed by MPlayer's words when the message does not already give them: said once
  // on standard error, where there is no log window to open.
  std::string StandardErrorLine() const;
};

// The failure of a player's end, or nothing when the end is no failure: a stop the user asked for
// (another file, closing the window) or a file played to its end. A failure is a player that ended by
// itself before playback began, or ended by a signal, or with a non-zero exit status, or that played
// a file MPlayer found broken; and a run the window stopped because it played nothing.
std::optional<PlaybackFailure> DescribePlaybackFailure(const std::string& filename, const player::TPlayerEnd& end,
                                                       const RunFacts& facts = {});

// The failures of one list of files, for the failure bar: every one of them is kept readable until
// the user closes the bar or another list starts. Only the first few are kept; the others are counted.
class ListFailures {
 public:
  static constexpr std::size_t kShown = 5;

  void Clear();
  void Add(PlaybackFailure failure);
  bool Empty() const { return count_ == 0; }
  std::size_t Count() const { return count_; }
  // One failure: its message. More: "N fichiers n'ont pas pu être lus :" and a line for each of the
  // first kShown ("« FILE » : WHY"), then "… et N autres".
  std::string Text() const;

 private:
  std::vector<PlaybackFailure> shown_;
  std::size_t count_ = 0;
};

// Said in the window after the failures: where MPlayer's own words are.
inline constexpr const char* kPlayerLogHint = "Tout ce que MPlayer a écrit : Ctrl+L.";

}  // namespace app
