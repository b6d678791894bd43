// The window's key table: which key press runs which action, and which are left to the focused
// control.
#include "app/logic/key_bindings.h"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using app::KeyAction;

struct Case {
  std::string what;
  unsigned keyval;
  unsigned state;
  std::optional<KeyAction> action;
};

TEST(KeyBindingsTest, EachKeyRunsItsAction) {
  constexpr unsigned kShift = GDK_SHIFT_MASK, kCtrl = GDK_CONTROL_MASK, kCaps = GDK_LOCK_MASK, kNum = GDK_MOD2_MASK;
  const std::vector<Case> cases = {
      {"Space", GDK_space, 0, KeyAction::PlayPause},
      {"Left", GDK_Left, 0, KeyAction::StepBack},
      {"Right", GDK_Right, 0, KeyAction::StepForward},
      {"Shift+Left", GDK_Left, kShift, KeyAction::Back10},
      {"Shift+Right", GDK_Right, kShift, KeyAction::Forward10},
      {"Down", GDK_Down, 0, KeyAction::Back60},
      {"Up", GDK_Up, 0, KeyAction::Forward60},
      {"Home", GDK_Home, 0, KeyAction::ToStart},
      {"Ctrl+O", GDK_o, kCtrl, KeyAction::Open},
      {"Ctrl+O with caps lock", GDK_O, kCtrl | kCaps, KeyAction::Open},
      {"f", GDK_f, 0, KeyAction::ToggleFullScreen},
      {"F typed with shift", GDK_F, kShift, KeyAction::ToggleFullScreen},
      {"F11", GDK_F11, 0, KeyAction::ToggleFullScreen},
      {"Escape", GDK_Escape, 0, KeyAction::LeaveFullScreen},
      {"9", GDK_9, 0, KeyAction::VolumeDown},
      {"/", GDK_slash, 0, KeyAction::VolumeDown},
      {"keypad / with num lock", GDK_KP_Divide, kNum, KeyAction::VolumeDown},
      {"0", GDK_0, 0, KeyAction::VolumeUp},
      {"* typed with shift", GDK_asterisk, kShift, KeyAction::VolumeUp},
      {"keypad *", GDK_KP_Multiply, 0, KeyAction::VolumeUp},
      {"m", GDK_m, 0, KeyAction::ToggleMute},
      {"n", GDK_n, 0, KeyAction::NextFile},
      {"p", GDK_p, 0, KeyAction::PreviousFile},
      {"[", GDK_bracketleft, 0, KeyAction::Slower},
      {"] typed with AltGr", GDK_bracketright, GDK_MOD5_MASK, KeyAction::Faster},
      {"Backspace", GDK_BackSpace, 0, KeyAction::NormalSpeed},
      {"l", GDK_l, 0, KeyAction::ToggleLoop},
      {"s", GDK_s, 0, KeyAction::Screenshot},
      {"Ctrl+I", GDK_i, kCtrl, KeyAction::MediaInfo},
      {"Ctrl+L", GDK_l, kCtrl, KeyAction::PlayerLog},
      {"Ctrl+L with caps lock", GDK_L, kCtrl | kCaps, KeyAction::PlayerLog},
      {"Ctrl+Q", GDK_q, kCtrl, KeyAction::Close},
      // Left to the focused control or to GTK.
      {"Return", GDK_Return, 0, std::nullopt},
      {"Tab", GDK_Tab, 0, std::nullopt},
      {"o alone", GDK_o, 0, std::nullopt},
      {"q alone", GDK_q, 0, std::nullopt},
      {"Ctrl+Space", GDK_space, kCtrl, std::nullopt},
      {"Ctrl+Left", GDK_Left, kCtrl, std::nullopt},
      {"Alt+F (a mnemonic)", GDK_f, GDK_MOD1_MASK, std::nullopt},
      {"Ctrl+F", GDK_f, kCtrl, std::nullopt},
      {"Shift+Home", GDK_Home, kShift, std::nullopt},
      {"a letter without a binding", GDK_z, 0, std::nullopt},
      {"i alone", GDK_i, 0, std::nullopt},
      {"Ctrl+S", GDK_s, kCtrl, std::nullopt},
      {"Ctrl+Backspace", GDK_BackSpace, kCtrl, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(app::FindKeyAction(c.keyval, c.state), c.action);
  }
}

TEST(KeyBindingsTest, HelpListsEachActionOnceWithAllItsKeys) {
  const std::string help = app::KeyHelpText();
  EXPECT_NE(help.find("  F, F11 "), std::string::npos) << help;
  EXPECT_NE(help.find("  9, /, keypad / "), std::string::npos) << help;
  EXPECT_NE(help.find("  Shift+Left "), std::string::npos) << help;
  std::size_t lines = 0;
  for (char c : help) lines += c == '\n';
  EXPECT_EQ(lines, static_cast<std::size_t>(KeyAction::Close) + 1);  // one per action
}

// The manual page's KEYS section names every key of the table, so that it cannot fall behind it.
TEST(KeyBindingsTest, ManualPageNamesEveryKey) {
  std::ifstream in(MANUAL_PAGE_SOURCE);
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t keys = page.find(".SH KEYS");
  ASSERT_NE(keys, std::string::npos) << MANUAL_PAGE_SOURCE;
  const std::string section = page.substr(keys, page.find(".SH", keys + 1) - keys);
  for (const app::KeyBinding& binding : app::KeyBindings()) {
    // On a .B or .BR line a name stands as a word of its own, or quoted when it holds a blank.
    const std::string name(binding.Name);
    const bool named = section.find(" " + name + " ") != std::string::npos ||
                       section.find(" " + name + "\n") != std::string::npos ||
                       section.find("\"" + name + "\"") != std::string::npos;
    EXPECT_TRUE(named) << name << " is missing from the manual page's KEYS section";
  }
}

}  // namespace
