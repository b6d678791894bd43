/*
 * Builds the French labels and messages the window shows for a file's tracks, subtitles and
 * chapters. Text from the file passes through ValidUtf8, and file names are reduced to GLib's
 * display base name before the same step. AppendPart adds a part after a dash only when it is not
 * empty. StreamDetailsText reuses the menu labels, one indented line per entry.
 */
#include "app/logic/stream_texts.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/logic/display_text.h"
#include "app/logic/glib_memory.h"
#include "app/logic/time_text.h"

namespace app {

namespace {

constexpr const char* kDash = " — ";

void AppendPart(std::string& label, const std::string& part) {
  // A missing part adds nothing, not even the dash, so a track without language or name is
  // labelled by its number alone.
  if (!part.empty()) label += kDash + ValidUtf8(part);
}

}  // namespace

std::string TrackLabel(std::size_t number, const player::TTrack& track) {
  std::string label = std::to_string(number);
  AppendPart(label, track.Language);
  AppendPart(label, track.Name);
  return label;
}

std::string SubtitleFileLabel(const player::TSubtitleFile& file) {
  // Only the base name is shown, converted from the file system's encoding for display.
  const GCharsPtr name(g_filename_display_basename(file.Filename.c_str()));
  return ValidUtf8(name.get());
}

std::string ChapterLabel(std::size_t number, const player::TChapter& chapter) {
  std::string label = std::to_string(number);
  AppendPart(label, chapter.Name);
  // The start time is always shown, even for a chapter without a name: "3 — 00:01:05" for a start
  // of 65 seconds.
  return label + kDash + FormatWholeTime(chapter.Start);
}

std::string AudioTrackMessage(std::size_t number, const player::TTrack& track) {
  return "Piste audio " + TrackLabel(number, track);
}

std::string SubtitlesOffMessage() { return "Sous-titres : aucun"; }

std::string SubtitleTrackMessage(std::size_t number, const player::TTrack& track) {
  return "Sous-titres : " + TrackLabel(number, track);
}

std::string SubtitleFileMessage(const player::TSubtitleFile& file) {
  return "Sous-titres : " + SubtitleFileLabel(file);
}

std::string SubtitleVisibilityMessage(bool visible) { return visible ? "Sous-titres affichés" : "Sous-titres masqués"; }

std::string SubtitleDelayMessage(float seconds) {
  // Whole tenths, so that -0.04 reads "0,0 s" rather than "-0,0 s"; NaN and infinities read 0, and
  // one beyond a million seconds reads as its end of that range.
  const double tenths =
      std::isfinite(seconds) ? std::clamp(std::round(static_cast<double>(seconds) * 10.0), -1e7, 1e7) : 0.0;
  const long long whole = std::llabs(static_cast<long long>(tenths));
  std::string text = "Décalage des sous-titres : ";
  if (tenths > 0) text += "+";
  if (tenths < 0) text += "-";
  // For 1.26 s tenths is 13, so the text ends "+1,3 s"; for -1.2 s tenths is -12, whole is 12,
  // giving "-1,2 s".
  return text + std::to_string(whole / 10) + "," + std::to_string(whole % 10) + " s";
}

std::string ChapterMessage(std::size_t number, const player::TChapter& chapter) {
  std::string text = "Chapitre " + std::to_string(number);
  AppendPart(text, chapter.Name);
  return text;
}

namespace {

std::string Quoted(const std::string& name) {
  const GCharsPtr shown(g_filename_display_basename(name.c_str()));
  return "« " + ValidUtf8(shown.get()) + " »";
}

}  // namespace

std::string StreamDetailsText(const player::TStreams& streams, const StreamsNow& now) {
  std::string text;
  // Each entry is indented by two spaces and ends its own line, so the text ends with a newline
  // whenever any section was written.
  auto line = [&](const std::string& label, bool current) {
    text += "  " + label + (current ? " (en cours)" : "") + "\n";
  };
  if (streams.AudioTracks.size() > 1) {
    text += "Pistes audio :\n";
    // Entries are numbered from 1, and `now.AudioTrack` is a position compared with i: an empty
    // optional equals no position, so no line is marked.
    for (std::size_t i = 0; i < streams.AudioTracks.size(); ++i)
      line(TrackLabel(i + 1, streams.AudioTracks[i]), now.AudioTrack == i);
  }
  if (!streams.SubtitleTracks.empty() || !streams.SubtitleFiles.empty()) {
    text += "Sous-titres :\n";
    for (std::size_t i = 0; i < streams.SubtitleTracks.size(); ++i)
      line(TrackLabel(i + 1, streams.SubtitleTracks[i]), now.SubtitleTrack == i);
    for (std::size_t i = 0; i < streams.SubtitleFiles.size(); ++i)
      line(SubtitleFileLabel(streams.SubtitleFiles[i]), now.SubtitleFile == i);
  }
  if (!streams.Chapters.empty()) {
    text += "Chapitres :\n";
    // Chapters are matched by MPlayer's Index rather than by position, while their numbers still
    // follow the list order.
    for (std::size_t i = 0; i < streams.Chapters.size(); ++i)
      line(ChapterLabel(i + 1, streams.Chapters[i]), streams.Chapters[i].Index == now.Chapter);
  }
  return text;
}

std::string NothingPlayingMessage() { return "Aucun fichier en lecture"; }

std::string NoOtherAudioTrackMessage(const std::string& media) {
  return "Pas d'autre piste audio dans " + Quoted(media);
}

std::string NoSubtitlesMessage(const std::string& media) { return "Pas de sous-titres dans " + Quoted(media); }

std::string NoChaptersMessage(const std::string& media) { return "Pas de chapitres dans " + Quoted(media); }

std::string NoNextChapterMessage(std::size_t lastNumber) {
  return "Chapitre " + std::to_string(lastNumber) + " : c'est le dernier";
}

std::string NoPictureMessage(const std::string& media) { return Quoted(media) + " n'a pas d'image"; }

std::string SubtitleLoadRefusedMessage(const std::string& subtitles, SubtitleRefusal why, const std::string& media) {
  std::string text = "Sous-titres non chargés : ";
  switch (why) {
    case SubtitleRefusal::LineBreakInName: return text + "le nom du fichier contient un saut de ligne.";
    case SubtitleRefusal::Missing: return text + Quoted(subtitles) + " est introuvable.";
    case SubtitleRefusal::NoPicture: return text + Quoted(media) + " n'a pas d'image.";
    case SubtitleRefusal::Unreadable:
      return text + "MPlayer ne sait pas lire " + Quoted(subtitles) + " (est-ce un fichier de sous-titres ?).";
  }
  // Reached only for a value outside the four named refusals, which gets the prefix alone.
  return text;
}

}  // namespace app
