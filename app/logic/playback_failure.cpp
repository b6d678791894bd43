#include "app/logic/playback_failure.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstring>

#include "app/logic/display_text.h"

namespace app {

std::optional<std::string> PlaybackFailureMessage(const std::string& filename, const player::TPlayerEnd& end) {
  if (end.Requested) return std::nullopt;
  // -1: the poll saw MPlayer's exit line while the process was still ending; its status is unknown.
  const bool known = end.ExitStatus >= 0;
  const bool signaled = known && WIFSIGNALED(end.ExitStatus);
  const int exitCode = known && WIFEXITED(end.ExitStatus) ? WEXITSTATUS(end.ExitStatus) : 0;
  if (end.PlaybackBegan && !signaled && exitCode == 0) return std::nullopt;

  // MPlayer's own line when it wrote one; otherwise what the end itself tells.
  std::string reason = ValidUtf8(end.Reason);
  if (reason.empty()) {
    if (signaled) {
      const int signal = WTERMSIG(end.ExitStatus);
      reason = "MPlayer a été arrêté par le signal " + std::to_string(signal) + " (" + strsignal(signal) + ").";
    } else if (exitCode != 0) {
      reason = "MPlayer s'est terminé avec le code " + std::to_string(exitCode) + ".";
    } else {
      reason = "MPlayer s'est terminé sans commencer la lecture.";
    }
  }
  const std::string named = "« " + DisplayedFileName(filename) + " »";
  return (end.PlaybackBegan ? "Lecture de " + named + " interrompue : " : "Impossible de lire " + named + " : ") +
         reason;
}

}  // namespace app
