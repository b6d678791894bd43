// The window's actions in one table: for each, its keys, the group it belongs to, its label in the
// window's language, where the menu on the picture shows it, and the description the usage text gives
// it. The key lookup, `--help`, the menu, the keys window and the tooltips are made from this table;
// the manual page and the README are held to it by a test. A new action is one more row (with its
// enumerator) and its handler in the window.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

enum class KeyAction {
  PlayPause,
  StepBack,
  StepForward,
  Back10,
  Forward10,
  Back60,
  Forward60,
  ToStart,
  Open,
  SaveList,
  ToggleFullScreen,
  LeaveFullScreen,
  VolumeDown,
  VolumeUp,
  ToggleMute,
  NextFile,
  PreviousFile,
  Slower,
  Faster,
  NormalSpeed,
  ToggleLoop,
  ToggleRepeat,
  ToggleShuffle,
  FrameStep,
  NextAudioTrack,
  NextSubtitles,
  PreviousSubtitles,
  ToggleSubtitles,
  SubtitleDelayDown,
  SubtitleDelayUp,
  PreviousChapter,
  NextChapter,
  Screenshot,
  MediaInfo,
  PlayerLog,
  PlayList,
  ShowKeys,
  ShowMenu,
  Close,
};

// Modifiers a key asks for. Shift counts only for keys that type no character (arrows, Home, F11):
// for a character the keyboard layout has already applied it ("*" is Shift+8 on many layouts, "F"
// and "f" are the same key), except for a letter that an action takes with Shift (Shift+J), which
// is then that letter typed in upper case. Alt, Super and the like are never part of a key, so their
// chords stay with GTK (mnemonics, the window manager).
enum KeyModifier : unsigned { kNoModifier = 0, kShift = 1u, kControl = 2u };

// The groups of the menu on the picture and of the keys window, in the order both show them.
enum class ActionGroup { File, Playback, SpeedAndLoop, Streams, SoundAndPicture, Others };

// Where the menu on the picture shows an action: in the menu itself, in one of its submenus (the
// speed, the audio tracks, the subtitles, the chapters), or not at all (leaving fullscreen is the
// fullscreen item unchecked; the menu's own key opens it).
enum class MenuPlace { NotInMenu, Menu, SpeedMenu, AudioMenu, SubtitleMenu, ChapterMenu };

// A check item shows, when the menu opens, whether what its action switches is on.
enum class MenuItemKind { Plain, Check };

struct KeyChord {
  unsigned Keyval = 0;     // a GDK key value; letters in lower case; 0 for none
  unsigned Modifiers = 0;  // KeyModifier bits
  std::string_view Name;   // as the usage text, the manual page and the README write the key
};

inline constexpr std::size_t kMostKeysOfAnAction = 3;

struct ActionRow {
  KeyAction Action;
  ActionGroup Group;
  std::string_view Label;        // in the window's language: the menu item, the keys window, tooltips
  std::string_view Description;  // for the usage text
  MenuPlace Place;
  MenuItemKind Kind;
  std::array<KeyChord, kMostKeysOfAnAction> Chords;  // the first is the one the menu shows

  // The keys of the action, the first one first.
  constexpr std::span<const KeyChord> Keys() const {
    std::size_t count = 0;
    while (count < Chords.size() && Chords[count].Keyval != 0) ++count;
    return std::span<const KeyChord>(Chords.data(), count);
  }
};

// Every action, grouped and in the order the menu, the keys window and the usage text list them.
std::span<const ActionRow> ActionTable();
// The row of an action.
const ActionRow& RowOf(KeyAction action);
// The title of a group in the keys window.
std::string_view GroupTitle(ActionGroup group);

// The texts of the menu on the picture that are no action of the table.
inline constexpr const char* kRecentFilesLabel = "Fichiers récents";
inline constexpr const char* kSpeedMenuLabel = "Vitesse";
inline constexpr const char* kAudioMenuLabel = "Piste audio";
inline constexpr const char* kSubtitleMenuLabel = "Sous-titres";
inline constexpr const char* kChapterMenuLabel = "Chapitres";
inline constexpr const char* kNoSubtitlesLabel = "Aucun";
inline constexpr const char* kLoadSubtitlesLabel = "Charger un fichier…";

// The action of a key press: GDK key value and GDK modifier state as the key event carries them.
std::optional<KeyAction> FindKeyAction(unsigned keyval, unsigned gdkState);

// The GDK modifier mask of KeyModifier bits.
unsigned GdkModifiers(unsigned keyModifiers);

// The keys, one line per action ("  Space           play or pause"), for the usage text.
std::string KeyHelpText();

}  // namespace app
