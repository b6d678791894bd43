// The words the window uses for a file's audio tracks, subtitles and chapters: the labels of the menu
// items and of the stream-details lists, and the brief messages that say what a key changed. Pure.
//
// Tracks and chapters are counted from 1 in the order MPlayer lists them, whatever ids the container
// gives them: "Piste audio 2" is the second track the user sees, not MPlayer's id 2. Languages and names
// are text from the file, shown as valid UTF-8.
#pragma once

#include <cstddef>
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

}  // namespace app
