// The words the window uses for a file's audio tracks, subtitles and chapters: the labels of the menu
// items and of the stream-details lists, and the brief messages that say what a key changed. Pure.
//
// Tracks and chapters are counted from 1 in the order MPlayer lists them, whatever ids the container
// gives them: "Piste audio 2" is the second track the user sees, not MPlayer's id 2. Languages and names
// are text from the file, shown as valid UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "player/streams.h"

namespace app {

// "2 — eng — Commentary"; the language or the name left out when the file has none ("2 — eng", "2").
std::string TrackLabel(std::size_t number, const player::TTrack& track);

// A loaded subtitle file: its name as GLib displays a file's base name.
std::string SubtitleFileLabel(const player::TSubtitleFile& file);

// "3 — Finale — 00:00:04": number, name (left out without one), start time.
std::string ChapterLabel(std::size_t number, const player::TChapter& chapter);

// "Piste audio 2 — eng — Commentary".
std::string AudioTrackMessage(std::size_t number, const player::TTrack& track);

// "Sous-titres : aucun".
std::string SubtitlesOffMessage();
// "Sous-titres : 1 — fre — Français".
std::string SubtitleTrackMessage(std::size_t number, const player::TTrack& track);
// "Sous-titres : film.fr.srt".
std::string SubtitleFileMessage(const player::TSubtitleFile& file);
// "Sous-titres affichés" / "Sous-titres masqués".
std::string SubtitleVisibilityMessage(bool visible);

// "Décalage des sous-titres : +0,3 s", "-1,2 s", "0,0 s": tenths of a second, French decimal comma.
std::string SubtitleDelayMessage(float seconds);

// "Chapitre 3 — Finale"; "Chapitre 3" without a name.
std::string ChapterMessage(std::size_t number, const player::TChapter& chapter);

// What is chosen now among a file's streams, by position in the lists (none: not known or none chosen);
// the chapter by MPlayer's index (-1: none).
struct StreamsNow {
  std::optional<std::size_t> AudioTrack;
  std::optional<std::size_t> SubtitleTrack;
  std::optional<std::size_t> SubtitleFile;
  std::int32_t Chapter = -1;
};

// The file's tracks, subtitles and chapters for the "what is playing" window, a section each, the
// current ones marked "(en cours)": the audio tracks only when there are two or more (one track is no
// choice), the subtitles and chapters when there are any. Empty for a file with nothing to choose.
std::string StreamDetailsText(const player::TStreams& streams, const StreamsNow& now);

// What a key or a menu item refuses to do, and why. `media` is the playing file's name as given to the
// player; it is shown as GLib displays a file's base name.
std::string NothingPlayingMessage();                             // no player runs
std::string NoOtherAudioTrackMessage(const std::string& media);  // fewer than two audio tracks
std::string NoSubtitlesMessage(const std::string& media);        // no track and no subtitle file
std::string NoChaptersMessage(const std::string& media);
std::string NoNextChapterMessage(std::size_t lastNumber);  // in the last chapter already
std::string NoPictureMessage(const std::string& media);    // a frame step or subtitles for sound alone

// Why a subtitle file was not loaded; `subtitles` is the name the user chose.
enum class SubtitleRefusal { LineBreakInName, Missing, NoPicture, Unreadable };
std::string SubtitleLoadRefusedMessage(const std::string& subtitles, SubtitleRefusal why, const std::string& media);

}  // namespace app
