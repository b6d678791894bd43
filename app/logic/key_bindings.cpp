#include "app/logic/key_bindings.h"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <array>

namespace app {

namespace {

constexpr std::array kBindings = {
    KeyBinding{GDK_space, kNoModifier, KeyAction::PlayPause, "Space"},
    KeyBinding{GDK_Left, kNoModifier, KeyAction::StepBack, "Left"},
    KeyBinding{GDK_Right, kNoModifier, KeyAction::StepForward, "Right"},
    KeyBinding{GDK_Left, kShift, KeyAction::Back10, "Shift+Left"},
    KeyBinding{GDK_Right, kShift, KeyAction::Forward10, "Shift+Right"},
    KeyBinding{GDK_Down, kNoModifier, KeyAction::Back60, "Down"},
    KeyBinding{GDK_Up, kNoModifier, KeyAction::Forward60, "Up"},
    KeyBinding{GDK_Home, kNoModifier, KeyAction::ToStart, "Home"},
    KeyBinding{GDK_o, kControl, KeyAction::Open, "Ctrl+O"},
    KeyBinding{GDK_f, kNoModifier, KeyAction::ToggleFullScreen, "F"},
    KeyBinding{GDK_F11, kNoModifier, KeyAction::ToggleFullScreen, "F11"},
    KeyBinding{GDK_Escape, kNoModifier, KeyAction::LeaveFullScreen, "Escape"},
    KeyBinding{GDK_9, kNoModifier, KeyAction::VolumeDown, "9"},
    KeyBinding{GDK_slash, kNoModifier, KeyAction::VolumeDown, "/"},
    KeyBinding{GDK_KP_Divide, kNoModifier, KeyAction::VolumeDown, "keypad /"},
    KeyBinding{GDK_0, kNoModifier, KeyAction::VolumeUp, "0"},
    KeyBinding{GDK_asterisk, kNoModifier, KeyAction::VolumeUp, "*"},
    KeyBinding{GDK_KP_Multiply, kNoModifier, KeyAction::VolumeUp, "keypad *"},
    KeyBinding{GDK_m, kNoModifier, KeyAction::ToggleMute, "M"},
    KeyBinding{GDK_n, kNoModifier, KeyAction::NextFile, "N"},
    KeyBinding{GDK_p, kNoModifier, KeyAction::PreviousFile, "P"},
    KeyBinding{GDK_bracketleft, kNoModifier, KeyAction::Slower, "["},
    KeyBinding{GDK_bracketright, kNoModifier, KeyAction::Faster, "]"},
    KeyBinding{GDK_BackSpace, kNoModifier, KeyAction::NormalSpeed, "Backspace"},
    KeyBinding{GDK_l, kNoModifier, KeyAction::ToggleLoop, "L"},
    KeyBinding{GDK_s, kNoModifier, KeyAction::Screenshot, "S"},
    KeyBinding{GDK_i, kControl, KeyAction::MediaInfo, "Ctrl+I"},
    KeyBinding{GDK_l, kControl, KeyAction::PlayerLog, "Ctrl+L"},
    KeyBinding{GDK_q, kControl, KeyAction::Close, "Ctrl+Q"},
};

std::string_view Description(KeyAction action) {
  switch (action) {
    case KeyAction::PlayPause: return "play or pause (as \"Play/Pause\"); after the end, play again";
    case KeyAction::StepBack: return "1 s back (as \"<--\")";
    case KeyAction::StepForward: return "1 s forward (as \"-->\")";
    case KeyAction::Back10: return "10 s back";
    case KeyAction::Forward10: return "10 s forward";
    case KeyAction::Back60: return "60 s back";
    case KeyAction::Forward60: return "60 s forward";
    case KeyAction::ToStart: return "back to the beginning";
    case KeyAction::Open: return "open a file (as \"Ouvrir\")";
    case KeyAction::ToggleFullScreen: return "fullscreen on or off (also a double-click on the picture)";
    case KeyAction::LeaveFullScreen: return "leave fullscreen";
    case KeyAction::VolumeDown: return "volume down by 5 (also the wheel over the picture)";
    case KeyAction::VolumeUp: return "volume up by 5 (also the wheel over the picture)";
    case KeyAction::ToggleMute: return "sound off or on (mute)";
    case KeyAction::NextFile: return "next file of the list";
    case KeyAction::PreviousFile: return "previous file of the list";
    case KeyAction::Slower: return "10 % slower";
    case KeyAction::Faster: return "10 % faster";
    case KeyAction::NormalSpeed: return "normal speed";
    case KeyAction::ToggleLoop: return "loop the file playing, on or off";
    case KeyAction::Screenshot: return "screenshot of the picture (into Pictures/Vidmora)";
    case KeyAction::MediaInfo: return "what is playing: file, length, video and sound details";
    case KeyAction::PlayerLog: return "what MPlayer wrote (this and the previous file)";
    case KeyAction::Close: return "close the window";
  }
  return "";
}

}  // namespace

std::span<const KeyBinding> KeyBindings() { return kBindings; }

std::optional<KeyAction> FindKeyAction(unsigned keyval, unsigned gdkState) {
  if (gdkState & (GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_META_MASK)) return std::nullopt;
  const unsigned key = gdk_keyval_to_lower(keyval);
  const bool types_character = gdk_keyval_to_unicode(key) != 0;
  unsigned modifiers = (gdkState & GDK_CONTROL_MASK) ? kControl : kNoModifier;
  if (!types_character && (gdkState & GDK_SHIFT_MASK)) modifiers |= kShift;
  for (const KeyBinding& binding : kBindings)
    if (binding.Keyval == key && binding.Modifiers == modifiers) return binding.Action;
  return std::nullopt;
}

std::string KeyHelpText() {
  std::string text;
  // One line per action, its keys in table order; the table lists the keys of an action together.
  for (std::size_t i = 0; i < kBindings.size();) {
    const KeyAction action = kBindings[i].Action;
    std::string keys;
    for (; i < kBindings.size() && kBindings[i].Action == action; ++i)
      keys += (keys.empty() ? "" : ", ") + std::string(kBindings[i].Name);
    text += "  " + keys + std::string(keys.size() < 24 ? 24 - keys.size() : 1, ' ') + std::string(Description(action)) +
            "\n";
  }
  return text;
}

}  // namespace app
