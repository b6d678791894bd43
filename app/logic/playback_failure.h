// Telling the user that a file could not be played, or that playback broke off: which ends of the
// player are failures, and the message that names the file and gives MPlayer's reason.
#pragma once

#include <optional>
#include <string>

#include "player/player_end.h"

namespace app {

// The message for a player's end, or nothing when the end is no failure: a stop the user asked for
// (another file, closing the window) or a file played to its end. A failure is a player that ended by
// itself before playback began, or ended by a signal, or with a non-zero exit status.
std::optional<std::string> PlaybackFailureMessage(const std::string& filename, const player::TPlayerEnd& end);

// Said in the window after the failure message: where MPlayer's own words are.
inline constexpr const char* kPlayerLogHint = "Tout ce que MPlayer a écrit : Ctrl+L.";

}  // namespace app
