// The main window's keys: one table of key, modifiers and action, looked up for every key press the
// window sees before its focused control does. A new key is one more row (and, for a new action, one
// more enumerator, its description and its handler in the window).
#pragma once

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
  Screenshot,
  MediaInfo,
  PlayerLog,
  Close,
};

// Modifiers a row asks for. Shift counts only for keys that type no character (arrows, Home, F11):
// for a character the keyboard layout has already applied it ("*" is Shift+8 on many layouts, "F"
// and "f" are the same key). Alt, Super and the like are never part of a row, so their chords stay
// with GTK (mnemonics, the window manager).
enum KeyModifier : unsigned { kNoModifier = 0, kShift = 1u, kControl = 2u };

struct KeyBinding {
  unsigned Keyval;     // a GDK key value; letters in lower case
  unsigned Modifiers;  // KeyModifier bits
  KeyAction Action;
  std::string_view Name;  // the key as the usage text writes it
};

// The action of a key press: GDK key value and GDK modifier state as the key event carries them.
std::optional<KeyAction> FindKeyAction(unsigned keyval, unsigned gdkState);

// Every row of the table, in order: what the usage text, the manual page and the README list.
std::span<const KeyBinding> KeyBindings();

// The keys, one line per action ("  Space           play or pause"), for the usage text.
std::string KeyHelpText();

}  // namespace app
