// The playing file's audio tracks, subtitles and chapters as the user chooses among them, by the keys
// and through the menu on the picture: the next audio track, the subtitles (none, a track of the file
// or a loaded subtitle file), shown or hidden, their delay, a chapter, one frame forward, a subtitle
// file to load; the chapter starts are marked on the seek bar. Each says in the notice bar what it changed, or why it
// changed nothing (nothing plays, the file has nothing to choose, MPlayer refused a file). Subtitle files
// MPlayer found by itself beside the file are shown through UTF-8 copies when they hold accented text.
//
// What is chosen now is what MPlayer last answered, asked once when the file begins to play and after
// each change (the player view asks); a change made here counts at once, so that quick presses go on
// from it rather than from an answer still on its way. Nothing here runs at a poll.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/logic/track_preferences.h"
#include "app/storage/subtitle_copy.h"
#include "app/window/window_view.h"
#include "player/streams.h"
#include "toolkit/message_bar.h"
#include "toolkit/open_dialog.h"

namespace app {

// The subtitles shown: none, a track of the file, or a loaded file; `Index` counts from 0 in the player
// view's list of tracks, or in StreamControls::SubtitleFiles.
struct SubtitleChoice {
  enum class Kind { None, Track, File };
  Kind What = Kind::None;
  std::size_t Index = 0;
  friend bool operator==(const SubtitleChoice&, const SubtitleChoice&) = default;
};

// What the subtitle file chooser offers: the kinds of subtitle files MPlayer reads, then any file.
inline constexpr const char* kSubtitleFileFilter =
    "Sous-titres|*.srt;*.sub;*.ssa;*.ass;*.vtt;*.idx|Tous les fichiers|*";
inline constexpr const char* kSubtitleDialogTitle = "Charger des sous-titres";

// The step of the subtitle delay keys, in seconds.
inline constexpr float kSubtitleDelayStep = 0.1f;

class StreamControls {
 public:
  StreamControls(const WindowView& view, toolkit::TMessageBar& notices);
  // Copies of subtitle files MPlayer has not answered for yet go.
  ~StreamControls();
  StreamControls(const StreamControls&) = delete;
  StreamControls& operator=(const StreamControls&) = delete;

  // The keys.
  void NextAudioTrack();
  // Through the tracks, then the loaded files, then none, and round again.
  void NextSubtitles();
  void PreviousSubtitles();
  void ToggleSubtitles();
  void ShiftSubtitleDelay(float seconds);
  // The previous chapter's start; in the first chapter (or before it), the first chapter's start.
  void PreviousChapter();
  void NextChapter();
  // One frame forward, paused afterwards.
  void StepFrame();

  // The menu's choices; an index out of the lists changes nothing.
  void ChooseAudioTrack(std::size_t index);
  void ChooseSubtitles(SubtitleChoice choice);
  void ChooseChapter(std::size_t index);
  // Asks MPlayer to load a subtitle file and show it; whether it did is told when it answers. MPlayer
  // is given a UTF-8 copy of the file (app/storage/subtitle_copy.h), which the window names by the
  // file's own name.
  void LoadSubtitleFile(const std::string& name);
  // The loaded subtitle files as the window lists them, in MPlayer's order: a copy under the name of
  // the file it was made of, and the copy of a file MPlayer found by itself in that file's place (the
  // file itself is not listed). Each with the id MPlayer takes.
  std::vector<player::TSubtitleFile> SubtitleFiles() const;
  // The file chooser, opened in the playing file's folder until a file has been chosen through it;
  // the file chosen is loaded.
  void ChooseSubtitleFile();
  toolkit::TOpenDialog& SubtitleDialog() { return *subtitle_dialog_; }

  // What the menu shows: the current choices (none known: no player, or not answered yet).
  std::optional<std::size_t> CurrentAudioTrack() const;
  SubtitleChoice CurrentSubtitles() const;
  bool SubtitlesVisible() const;
  float SubtitleDelay() const;
  // Whether there is something to choose: a running player and at least two audio tracks, some
  // subtitles, some chapters; a picture, for a frame step and for loading subtitles.
  bool CanChooseAudio() const;
  bool HasSubtitles() const;
  bool HasChapters() const;
  bool HasPicture() const;

  // The tracks, subtitles and chapters for the "what is playing" window, the current ones marked; made
  // again only when the lists, the choices or the chapter playing changed.
  const std::string& DetailsText();

  // The languages the user chose last, which the next files start with (kept by the session memory).
  const TrackPreferences& Preferences() const { return preferences_; }
  void SetPreferences(TrackPreferences preferences) { preferences_ = std::move(preferences); }

  // The playback coordinator tells these.
  void RunStarting();
  void PlayerStarted();
  void StreamsChanged();
  void SubtitleLoaded(const std::string& name, bool loaded);
  // The player is gone: copies it did not answer for go.
  void RunEnded();

 private:
  bool Running();
  // Where the chapter playing stands in the file's list (-1 before MPlayer names one); none, said in
  // the window, when nothing plays or the file has no chapters.
  std::optional<std::ptrdiff_t> CurrentChapterPlace();
  // The subtitles after (+1) or before (-1) the current ones, round the list.
  void StepSubtitles(int direction);
  // Brings hidden subtitles back when the user chooses some.
  void ShowHiddenSubtitles();
  // Gives MPlayer UTF-8 copies of the subtitle files it found beside the media file (see the .cpp).
  void CopyFoundSubtitleFiles();
  // The copy of the found file `original` was loaded: it stands for that file from now on.
  void PutCopyInPlace(std::int32_t original, const std::string& copy);
  void Tell(const std::string& text, toolkit::TMessageKind kind = toolkit::TMessageKind::Info);

  WindowView view_;
  toolkit::TMessageBar& notices_;
  toolkit::TOpenDialog* subtitle_dialog_ = nullptr;  // owned by the window
  // MPlayer's last answers, with the changes made here since.
  player::TStreamChoices choices_;
  // Copies given to MPlayer and not answered for yet, and the user's name of each copy of this run.
  std::vector<SubtitleCopy> pending_copies_;
  std::map<std::string, std::string> copied_names_;
  // This run's files that MPlayer found by itself: the names looked at, the copies given for them and
  // not answered for yet (with the id of the file each stands for), and the loaded copy of each (by id).
  std::vector<std::string> found_looked_at_;
  std::map<std::string, std::int32_t> found_copies_;
  std::map<std::int32_t, std::int32_t> copy_of_found_;
  std::string details_;
  bool details_stale_ = true;
  TrackPreferences preferences_;
  // MPlayer's start arguments without the preferences, taken when the first file starts.
  std::optional<std::string> base_arguments_;
  std::int32_t details_chapter_ = -1;
};

}  // namespace app
