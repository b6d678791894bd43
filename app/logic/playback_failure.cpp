/*
 * Turns the end of a player run into a French message for the user, or into nothing when the end
 * is no failure. DescribePlaybackFailure settles whether the run failed, then picks one reason by
 * a fixed precedence. Silent runs come first, then MPlayer's crash and damage lines, outside
 * signals, what the file is on disk, MPlayer's own line, and finally the exit code. PlainReason
 * maps the MPlayer lines it knows to plain sentences. Message and StandardErrorLine format a
 * single failure. ListFailures gathers the failures of one list for the failure bar.
 */
#include "app/logic/playback_failure.h"

#include <sys/wait.h>

#include <charconv>
#include <cstring>
#include <string_view>

#include "app/logic/display_text.h"

namespace app {

namespace {

constexpr std::string_view kCrashLine = "MPlayer interrupted by signal ";

// The plain sentence for what MPlayer's line says, or nothing when the line is not one of the known.
std::optional<std::string> PlainReason(const std::string& line) {
  switch (player::RankEndReason(line)) {
    case player::EndReasonRank::Signal: {
      // "MPlayer interrupted by signal 11 in module: decode_video": MPlayer caught its own crash.
      int signal = 0;
      // The number is read starting just past the prefix's length. from_chars stops at the first
      // character that is not a digit, so " in module: ..." is left out. When there is no number
      // there, nothing is returned.
      const char* digits = line.data() + kCrashLine.size();
      if (std::from_chars(digits, line.data() + line.size(), signal).ec != std::errc()) return std::nullopt;
      return "MPlayer a planté (signal " + std::to_string(signal) + ").";
    }
    case player::EndReasonRank::Damaged: return "le fichier est tronqué ou endommagé.";
    case player::EndReasonRank::File:
      if (line.starts_with("File not found: ")) return "le fichier n'existe pas.";
      if (line == "LAVF_header: av_open_input_stream() failed" || line == "Failed to recognize file format.")
        return "ce n'est pas un fichier audio ou vidéo que MPlayer sait lire.";
      return std::nullopt;
    case player::EndReasonRank::SoundOutput:
      return "le fichier n'a que du son, et aucune sortie son n'a pu être ouverte.";
    case player::EndReasonRank::NoReason: return std::nullopt;
  }
  // Reached only for a rank value that the cases above do not list.
  return std::nullopt;
}

// The name as GLib displays it: the message is shown in GTK, which takes UTF-8 only.
std::string Named(const std::string& file) { return "« " + DisplayedFileName(file) + " »"; }

}  // namespace

std::string PlaybackFailure::Message() const {
  return (BrokeOff ? "Lecture de " + Named(File) + " interrompue : " : "Impossible de lire " + Named(File) + " : ") +
         Why;
}

std::string PlaybackFailure::StandardErrorLine() const {
  // When Why is MPlayer's own line (the fallback below), it is not repeated in brackets.
  if (PlayerWords.empty() || PlayerWords == Why) return Message();
  return Message() + " (MPlayer : " + PlayerWords + ")";
}

std::optional<PlaybackFailure> DescribePlaybackFailure(const std::string& filename, const player::TPlayerEnd& end,
                                                       const RunFacts& facts) {
  PlaybackFailure failure;
  failure.File = filename;
  // Tested before end.Requested, so a run the window stopped for playing nothing is reported
  // whatever Requested says.
  if (facts.Silent != SilentRun::No) {
    failure.PlayerWords = ValidUtf8(facts.SilentWords.empty() ? end.Reason : facts.SilentWords);
    failure.Why = facts.Silent == SilentRun::Damaged
                      ? "le fichier est tronqué ou endommagé."
                      : "MPlayer n'en montre aucune image et n'en fait entendre aucun son : le fichier est sans doute "
                        "endommagé.";
    return failure;
  }
  // Any other stop that was asked for is no failure.
  if (end.Requested) return std::nullopt;
  // -1: the poll saw MPlayer's exit line while the process was still ending; its status is unknown.
  const bool known = end.ExitStatus >= 0;
  const bool signaled = known && WIFSIGNALED(end.ExitStatus);
  // With the status unknown, the run counts as neither signalled nor exited with a code, so only
  // PlaybackBegan and the reason line decide.
  const int exitCode = known && WIFEXITED(end.ExitStatus) ? WEXITSTATUS(end.ExitStatus) : 0;
  // A broken file that MPlayer "played" nonetheless played something else than its content.
  const bool damaged = player::RankEndReason(end.Reason) == player::EndReasonRank::Damaged;
  // A run that began, had no signal, exited with 0 and gave no damage line played its file to the
  // end.
  if (end.PlaybackBegan && !signaled && exitCode == 0 && !damaged) return std::nullopt;

  // A damaged file counts as never played, even when playback began.
  failure.BrokeOff = end.PlaybackBegan && !damaged;
  failure.PlayerWords = ValidUtf8(end.Reason);
  const bool crashLine = player::RankEndReason(end.Reason) == player::EndReasonRank::Signal;
  // Crash and damage lines take their plain sentence before anything else.
  if (const auto plain = PlainReason(end.Reason); plain && (crashLine || damaged)) {
    failure.Why = *plain;
  } else if (signaled && !crashLine) {
    const int signal = WTERMSIG(end.ExitStatus);
    failure.Why = "MPlayer a été arrêté par le signal " + std::to_string(signal) + " (" + strsignal(signal) + ").";
  } else if (!end.PlaybackBegan && facts.File == FileOnDisk::Folder) {
    // MPlayer says nothing about these two.
    failure.Why = "c'est un dossier, pas un fichier.";
  } else if (!end.PlaybackBegan && facts.File == FileOnDisk::Empty) {
    failure.Why = "le fichier est vide.";
  } else if (plain) {
    failure.Why = *plain;
  } else if (!end.Reason.empty()) {
    failure.Why = ValidUtf8(end.Reason);
  } else if (!end.PlaybackBegan && facts.File == FileOnDisk::Missing) {
    failure.Why = "le fichier n'existe pas.";
  } else if (exitCode != 0) {
    failure.Why = "MPlayer s'est terminé avec le code " + std::to_string(exitCode) + ".";
  } else {
    failure.Why = "MPlayer n'a pas pu le lire et n'a pas dit pourquoi.";
  }
  return failure;
}

void ListFailures::Clear() {
  shown_.clear();
  count_ = 0;
}

void ListFailures::Add(PlaybackFailure failure) {
  // Past kShown the failure is dropped, but count_ still grows so that Text can tell how many
  // there were.
  if (shown_.size() < kShown) shown_.push_back(std::move(failure));
  ++count_;
}

std::string ListFailures::Text() const {
  if (count_ == 0) return {};
  if (count_ == 1) return shown_.front().Message();
  std::string text = std::to_string(count_) + " fichiers n'ont pas pu être lus :";
  for (const PlaybackFailure& failure : shown_)
    text += "\n" + Named(failure.File) + (failure.BrokeOff ? " (lecture interrompue) : " : " : ") + failure.Why;
  if (count_ > shown_.size()) {
    const std::size_t others = count_ - shown_.size();
    // For example, with count_ 7 and 5 shown this gives "… et 2 autres"; with count_ 6 it gives "…
    // et 1 autre".
    text += "\n… et " + std::to_string(others) + (others == 1 ? " autre" : " autres");
  }
  return text;
}

}  // namespace app
