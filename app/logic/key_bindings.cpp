/*
 * Holds every action of the window in one constexpr table (keys, label, description, group, menu
 * place and item kind), checks when compiling that each KeyAction enumerator has exactly one row,
 * and answers questions against that table. FindKeyAction turns a GDK key event into an action by
 * lowering the key value, reducing the GDK state to KeyModifier bits and scanning the rows;
 * KeyHelpText and GroupTitle render the same table as text. Rows are read in table order
 * everywhere, so that order is the order the menu, the keys window and the usage text show.
 */
#include "app/logic/key_bindings.h"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

namespace app {

namespace {

using enum ActionGroup;
using enum MenuPlace;
using enum MenuItemKind;

// The name is written by hand and must agree with the key value and modifiers, since the usage
// text prints it as given; the modifiers default to none.
constexpr KeyChord Key(unsigned keyval, std::string_view name, unsigned modifiers = kNoModifier) {
  return KeyChord{keyval, modifiers, name};
}

// The second and third chords default to an empty KeyChord, whose Keyval of 0 ends
// ActionRow::Keys(), so a one-key action lists one key; the parameter order differs from the field
// order of ActionRow (place and kind come after label and description there).
constexpr ActionRow Row(KeyAction action, ActionGroup group, MenuPlace place, MenuItemKind kind, std::string_view label,
                        std::string_view description, KeyChord first, KeyChord second = {}, KeyChord third = {}) {
  return ActionRow{action, group, label, description, place, kind, {first, second, third}};
}

// Grouped as the menu shows them; within a group in the menu's order. A row that the menu does not
// show still has a label: the keys window lists it.
constexpr std::array kActions = {
    Row(KeyAction::Open, File, Menu, Plain, "Ouvrir un fichier…", "open a file (as \"Ouvrir\")",
        Key(GDK_o, "Ctrl+O", kControl)),
    Row(KeyAction::SaveList, File, Menu, Plain, "Enregistrer la liste…", "save the list of files as a playlist (.m3u8)",
        Key(GDK_s, "Ctrl+S", kControl)),

    Row(KeyAction::PlayPause, Playback, Menu, Plain, "Lecture/Pause",
        "play or pause (as \"Play/Pause\"); after the end, play again", Key(GDK_space, "Space")),
    Row(KeyAction::StepBack, Playback, Menu, Plain, "Reculer de 1 s", "1 s back (as \"<--\")", Key(GDK_Left, "Left")),
    Row(KeyAction::StepForward, Playback, Menu, Plain, "Avancer de 1 s", "1 s forward (as \"-->\")",
        Key(GDK_Right, "Right")),
    Row(KeyAction::Back10, Playback, Menu, Plain, "Reculer de 10 s", "10 s back", Key(GDK_Left, "Shift+Left", kShift)),
    Row(KeyAction::Forward10, Playback, Menu, Plain, "Avancer de 10 s", "10 s forward",
        Key(GDK_Right, "Shift+Right", kShift)),
    Row(KeyAction::Back60, Playback, Menu, Plain, "Reculer de 60 s", "60 s back", Key(GDK_Down, "Down")),
    Row(KeyAction::Forward60, Playback, Menu, Plain, "Avancer de 60 s", "60 s forward", Key(GDK_Up, "Up")),
    Row(KeyAction::ToStart, Playback, Menu, Plain, "Revenir au début", "back to the beginning", Key(GDK_Home, "Home")),
    Row(KeyAction::PreviousFile, Playback, Menu, Plain, "Fichier précédent", "previous file of the list",
        Key(GDK_p, "P")),
    Row(KeyAction::NextFile, Playback, Menu, Plain, "Fichier suivant", "next file of the list", Key(GDK_n, "N")),
    Row(KeyAction::FrameStep, Playback, Menu, Plain, "Image suivante", "one frame forward, then paused",
        Key(GDK_period, ".")),

    Row(KeyAction::Slower, SpeedAndLoop, SpeedMenu, Plain, "Plus lent", "10 % slower", Key(GDK_bracketleft, "[")),
    Row(KeyAction::Faster, SpeedAndLoop, SpeedMenu, Plain, "Plus rapide", "10 % faster", Key(GDK_bracketright, "]")),
    Row(KeyAction::NormalSpeed, SpeedAndLoop, SpeedMenu, Plain, "Vitesse normale", "normal speed",
        Key(GDK_BackSpace, "Backspace")),
    Row(KeyAction::ToggleLoop, SpeedAndLoop, Menu, Check, "Boucle", "loop the file playing, on or off",
        Key(GDK_l, "L")),
    Row(KeyAction::ToggleRepeat, SpeedAndLoop, Menu, Check, "Répéter la liste",
        "repeat the whole list (the first file after the last), on or off", Key(GDK_r, "Ctrl+R", kControl)),
    Row(KeyAction::ToggleShuffle, SpeedAndLoop, Menu, Check, "Ordre aléatoire",
        "shuffle: each file once, in a new random order, on or off", Key(GDK_h, "Ctrl+H", kControl)),

    Row(KeyAction::NextAudioTrack, Streams, AudioMenu, Plain, "Piste audio suivante", "next audio track",
        Key(GDK_numbersign, "#")),
    Row(KeyAction::NextSubtitles, Streams, SubtitleMenu, Plain, "Sous-titres suivants",
        "next subtitles (the tracks, the loaded files, none)", Key(GDK_j, "J")),
    Row(KeyAction::PreviousSubtitles, Streams, SubtitleMenu, Plain, "Sous-titres précédents", "previous subtitles",
        Key(GDK_j, "Shift+J", kShift)),
    Row(KeyAction::ToggleSubtitles, Streams, SubtitleMenu, Check, "Afficher les sous-titres",
        "subtitles shown or hidden", Key(GDK_v, "V")),
    Row(KeyAction::SubtitleDelayDown, Streams, SubtitleMenu, Plain, "Sous-titres plus tôt (-0,1 s)",
        "subtitles 0.1 s earlier", Key(GDK_z, "Z")),
    Row(KeyAction::SubtitleDelayUp, Streams, SubtitleMenu, Plain, "Sous-titres plus tard (+0,1 s)",
        "subtitles 0.1 s later", Key(GDK_x, "X")),
    Row(KeyAction::PreviousChapter, Streams, ChapterMenu, Plain, "Chapitre précédent", "previous chapter",
        Key(GDK_Page_Up, "Page Up")),
    Row(KeyAction::NextChapter, Streams, ChapterMenu, Plain, "Chapitre suivant", "next chapter",
        Key(GDK_Page_Down, "Page Down")),

    Row(KeyAction::VolumeDown, SoundAndPicture, Menu, Plain, "Baisser le volume",
        "volume down by 5 (also the wheel over the picture)", Key(GDK_9, "9"), Key(GDK_slash, "/"),
        Key(GDK_KP_Divide, "keypad /")),
    Row(KeyAction::VolumeUp, SoundAndPicture, Menu, Plain, "Monter le volume",
        "volume up by 5 (also the wheel over the picture)", Key(GDK_0, "0"), Key(GDK_asterisk, "*"),
        Key(GDK_KP_Multiply, "keypad *")),
    Row(KeyAction::ToggleMute, SoundAndPicture, Menu, Check, "Couper le son", "sound off or on (mute)",
        Key(GDK_m, "M")),
    Row(KeyAction::ToggleFullScreen, SoundAndPicture, Menu, Check, "Plein écran",
        "fullscreen on or off (also a double-click on the picture)", Key(GDK_f, "F"), Key(GDK_F11, "F11")),
    Row(KeyAction::LeaveFullScreen, SoundAndPicture, NotInMenu, Plain, "Quitter le plein écran", "leave fullscreen",
        Key(GDK_Escape, "Escape")),

    Row(KeyAction::Screenshot, Others, Menu, Plain, "Capture de l'image",
        "screenshot of the picture (into Pictures/Vidmora)", Key(GDK_s, "S")),
    Row(KeyAction::MediaInfo, Others, Menu, Plain, "Lecture en cours",
        "what is playing: file, length, video and sound details", Key(GDK_i, "Ctrl+I", kControl)),
    Row(KeyAction::PlayerLog, Others, Menu, Plain, "Journal de MPlayer",
        "what MPlayer wrote (this and the previous file)", Key(GDK_l, "Ctrl+L", kControl)),
    Row(KeyAction::PlayList, Others, Menu, Check, "Liste de lecture",
        "the list window: play, remove, reorder or add files of the list", Key(GDK_F9, "F9")),
    Row(KeyAction::ShowKeys, Others, Menu, Plain, "Raccourcis clavier", "the keys window: every key and what it does",
        Key(GDK_F1, "F1")),
    Row(KeyAction::ShowMenu, Others, NotInMenu, Plain, "Menu de l'image",
        "the menu of the picture (also a right-click on the picture)", Key(GDK_Menu, "Menu"),
        Key(GDK_F10, "Shift+F10", kShift)),
    Row(KeyAction::Close, Others, Menu, Plain, "Quitter", "close the window", Key(GDK_q, "Ctrl+Q", kControl)),
};

// For each enumerator from 0 through Close, counts the rows that carry it, failing on a missing or
// doubled action; the final size check only holds while Close stays the last enumerator and the
// enumerators run on from 0 without gaps.
constexpr bool EveryActionHasOneRow() {
  for (int action = 0; action <= static_cast<int>(KeyAction::Close); ++action) {
    int rows = 0;
    for (const ActionRow& row : kActions) rows += static_cast<int>(row.Action) == action;
    if (rows != 1) return false;
  }
  return kActions.size() == static_cast<std::size_t>(KeyAction::Close) + 1;
}
// Adding an enumerator without its row, or a row twice, stops the build here.
static_assert(EveryActionHasOneRow(), "each action has exactly one row");

}  // namespace

// A span over the static table, valid for the whole run of the program.
std::span<const ActionRow> ActionTable() { return kActions; }

// A linear scan of the table; the reference it returns points into the static table and never
// dangles.
const ActionRow& RowOf(KeyAction action) {
  for (const ActionRow& row : kActions)
    if (row.Action == action) return row;
  // Unreachable: the table has a row for each action (checked when it is compiled).
  return kActions.front();
}

// Every ActionGroup has a case; the empty title after the switch is only reached by a value
// outside the enumerators, such as one made by a cast.
std::string_view GroupTitle(ActionGroup group) {
  switch (group) {
    case File: return "Fichier";
    case Playback: return "Lecture";
    case SpeedAndLoop: return "Vitesse et boucle";
    case Streams: return "Pistes, sous-titres et chapitres";
    case SoundAndPicture: return "Son et image";
    case Others: return "Fenêtres et sortie";
  }
  return "";
}

// Only the two KeyModifier bits are mapped; any other bit is dropped, so kShift | kControl (3)
// gives GDK_SHIFT_MASK | GDK_CONTROL_MASK.
unsigned GdkModifiers(unsigned keyModifiers) {
  unsigned mask = 0;
  if (keyModifiers & kShift) mask |= GDK_SHIFT_MASK;
  if (keyModifiers & kControl) mask |= GDK_CONTROL_MASK;
  return mask;
}

// Traces: Shift+J arrives as GDK_J, is lowered to GDK_j, and since it differs from keyval the
// Shift search finds PreviousSubtitles; a plain j finds NextSubtitles; Shift+8 typing "*" finds no
// Shift row for "*" and falls back to VolumeUp; Ctrl+Shift+S tries Ctrl+Shift+s, finds nothing,
// then gets SaveList; Shift+Left types no character, so Shift joins the modifiers and Back10 is
// found.
std::optional<KeyAction> FindKeyAction(unsigned keyval, unsigned gdkState) {
  // With Alt, Super, Hyper or Meta held no action is found at all, whatever the key.
  if (gdkState & (GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_META_MASK)) return std::nullopt;
  // The table stores letters in lower case, so any upper-case key value is matched as its
  // lower-case letter and treated as shifted below.
  const unsigned key = gdk_keyval_to_lower(keyval);
  // Arrows, Home and function keys have no Unicode character and give 0 here; letters, digits and
  // signs such as "*" do not.
  const bool types_character = gdk_keyval_to_unicode(key) != 0;
  unsigned modifiers = (gdkState & GDK_CONTROL_MASK) ? kControl : kNoModifier;
  // Shift is kept only for keys that type no character; for a character it was already applied by
  // the layout.
  if (!types_character && (gdkState & GDK_SHIFT_MASK)) modifiers |= kShift;
  // Returns the first row, in table order, holding a chord with this key value and exactly these
  // modifiers, so an extra modifier such as Ctrl+Left matches nothing.
  auto find = [&](unsigned wanted) -> std::optional<KeyAction> {
    for (const ActionRow& row : kActions)
      for (const KeyChord& chord : row.Keys())
        if (chord.Keyval == key && chord.Modifiers == wanted) return row.Action;
    return std::nullopt;
  };
  // A letter typed in upper case or with Shift is the action's Shift+letter where one has it ("J"),
  // else the letter.
  if (types_character && (key != keyval || (gdkState & GDK_SHIFT_MASK)))
    if (const auto shifted = find(modifiers | kShift)) return shifted;
  // The unshifted lookup also catches shifted characters with no Shift row, such as "*" or "F".
  return find(modifiers);
}

// Each line is two spaces, the key names joined by ", ", padding up to column 24 and the
// description; for example "9, /, keypad /" is 14 bytes and gets 10 spaces, while names of 24
// bytes or more get a single space. Padding counts bytes, not displayed characters.
std::string KeyHelpText() {
  std::string text;
  for (const ActionRow& row : kActions) {
    std::string keys;
    for (const KeyChord& chord : row.Keys()) keys += (keys.empty() ? "" : ", ") + std::string(chord.Name);
    text +=
        "  " + keys + std::string(keys.size() < 24 ? 24 - keys.size() : 1, ' ') + std::string(row.Description) + "\n";
  }
  return text;
}

}  // namespace app
