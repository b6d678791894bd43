// The window's action table: which key press runs which action, and which are left to the focused
// control; the usage text, the manual page and the README name the table's keys, no more, in its order.
#include "app/logic/key_bindings.h"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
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
  // Caps lock (GDK_LOCK_MASK) and the modifier the num lock key usually sets (GDK_MOD2_MASK) are
  // added in some cases so that the table also shows those lock bits leave the match unchanged;
  // Ctrl with caps lock delivers GDK_O, not GDK_o, and still opens.
  constexpr unsigned kShift = GDK_SHIFT_MASK, kCtrl = GDK_CONTROL_MASK, kCaps = GDK_LOCK_MASK, kNum = GDK_MOD2_MASK;
  // Shift counts only where it has not already produced the key's character: "F typed with shift"
  // and "*" still match, while Shift+Home and Shift+F1 find nothing. Alt (MOD1) blocks a match, as
  // Alt+F shows, but AltGr (MOD5) on "]" does not.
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
      {"Ctrl+S", GDK_s, kCtrl, KeyAction::SaveList},
      {"Ctrl+R", GDK_r, kCtrl, KeyAction::ToggleRepeat},
      {"Ctrl+H", GDK_h, kCtrl, KeyAction::ToggleShuffle},
      {"F1", GDK_F1, 0, KeyAction::ShowKeys},
      {"F9", GDK_F9, 0, KeyAction::PlayList},
      {"Menu", GDK_Menu, 0, KeyAction::ShowMenu},
      {"Shift+F10", GDK_F10, kShift, KeyAction::ShowMenu},
      {".", GDK_period, 0, KeyAction::FrameStep},
      {"# typed with shift", GDK_numbersign, kShift, KeyAction::NextAudioTrack},
      {"j", GDK_j, 0, KeyAction::NextSubtitles},
      {"J typed with shift", GDK_J, kShift, KeyAction::PreviousSubtitles},
      {"J typed with caps lock", GDK_J, kCaps, KeyAction::PreviousSubtitles},
      {"v", GDK_v, 0, KeyAction::ToggleSubtitles},
      {"V typed with shift (no action of its own)", GDK_V, kShift, KeyAction::ToggleSubtitles},
      {"z", GDK_z, 0, KeyAction::SubtitleDelayDown},
      {"x", GDK_x, 0, KeyAction::SubtitleDelayUp},
      {"Page Up", GDK_Page_Up, 0, KeyAction::PreviousChapter},
      {"Page Down", GDK_Page_Down, 0, KeyAction::NextChapter},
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
      {"a letter without a binding", GDK_k, 0, std::nullopt},
      {"Ctrl+J", GDK_j, kCtrl, std::nullopt},
      {"Ctrl+Page Down (the notebook's)", GDK_Page_Down, kCtrl, std::nullopt},
      {"i alone", GDK_i, 0, std::nullopt},
      {"r alone", GDK_r, 0, std::nullopt},
      {"Ctrl+Backspace", GDK_BackSpace, kCtrl, std::nullopt},
      {"F10 alone", GDK_F10, 0, std::nullopt},
      {"Ctrl+F10", GDK_F10, kCtrl, std::nullopt},
      {"Shift+F1", GDK_F1, kShift, std::nullopt},
  };
  // Every case is checked even after a failure, because EXPECT_EQ does not stop the loop;
  // SCOPED_TRACE adds the case's name to each failure message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(app::FindKeyAction(c.keyval, c.state), c.action);
  }
}

// Every key finds its own row (none is shadowed by an earlier one), every row can be shown, and the
// groups stand together in the order the menu and the keys window show them.
TEST(KeyBindingsTest, EachRowIsReachableAndTheGroupsStandTogether) {
  // Holds the previous row's group; it is empty before the first row, so that row is compared with
  // nothing.
  std::optional<app::ActionGroup> group;
  for (const app::ActionRow& row : app::ActionTable()) {
    SCOPED_TRACE(std::string(row.Label));
    EXPECT_FALSE(row.Label.empty());
    EXPECT_FALSE(row.Description.empty());
    // A row without keys could never be reached, and the help test below reads Keys().front(), so
    // this stops the test at once.
    ASSERT_FALSE(row.Keys().empty());
    // If an earlier row used the same chord, FindKeyAction returns that row's action and the check
    // fails; this is how a shadowed key is caught.
    for (const app::KeyChord& chord : row.Keys())
      EXPECT_EQ(app::FindKeyAction(chord.Keyval, app::GdkModifiers(chord.Modifiers)), row.Action) << chord.Name;
    // The addresses are compared, so a second row for the same action fails: RowOf would return
    // the first of the two.
    EXPECT_EQ(&app::RowOf(row.Action), &row);
    if (group) {
      // Groups may only stay the same or rise; with groups A, B, A the third row's A is below B
      // and fails.
      EXPECT_LE(*group, row.Group) << "a group comes back after another";
    }
    group = row.Group;
  }
}

TEST(KeyBindingsTest, HelpListsEachActionOnceWithAllItsKeys) {
  const std::string help = app::KeyHelpText();
  // The two leading blanks and the trailing blank pin each row's keys, joined by ", ", to one line
  // of their own.
  EXPECT_NE(help.find("  F, F11 "), std::string::npos) << help;
  EXPECT_NE(help.find("  9, /, keypad / "), std::string::npos) << help;
  EXPECT_NE(help.find("  Shift+Left "), std::string::npos) << help;
  EXPECT_NE(help.find("  Menu, Shift+F10 "), std::string::npos) << help;
  std::istringstream lines(help);
  std::string line;
  // The help has one line per row, in table order, starting with the first key's name and ending
  // with the description.
  for (const app::ActionRow& row : app::ActionTable()) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_TRUE(line.starts_with("  " + std::string(row.Keys().front().Name))) << line;
    EXPECT_TRUE(line.ends_with(std::string(row.Description))) << line;
  }
  // Once every row has been matched, any line left over is an extra entry.
  EXPECT_FALSE(std::getline(lines, line)) << "more lines than actions: " << line;
}

// The key names of the table, every key of every row in table order.
std::vector<std::string> TableKeyNames() {
  // The names come row by row, and each row's keys keep their order within it; both documentation
  // tests compare against this list.
  std::vector<std::string> names;
  for (const app::ActionRow& row : app::ActionTable())
    for (const app::KeyChord& chord : row.Keys()) names.emplace_back(chord.Name);
  return names;
}

std::string ReadSource(const char* path) {
  // A file that cannot be opened yields an empty string, and the caller's find then fails its
  // assertion.
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The words of a roff request line: blank-separated, a quoted word keeping its blanks.
std::vector<std::string> RoffWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // A quote toggles quoted and is dropped from the word; setting inWord keeps an empty quoted ""
  // as an empty word.
  bool quoted = false, inWord = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      // A run of blanks yields no empty words, since inWord is already false after the first
      // blank.
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it and is kept here.
  if (inWord) words.push_back(word);
  return words;
}

// The manual page's KEYS section: each entry (.TP) names its keys in bold on the line after, the
// words between them ", " in roman.
TEST(KeyBindingsTest, ManualPageNamesTheTableKeysInItsOrder) {
  const std::string page = ReadSource(MANUAL_PAGE_SOURCE);
  const std::size_t keys = page.find(".SH KEYS");
  ASSERT_NE(keys, std::string::npos) << MANUAL_PAGE_SOURCE;
  // The section runs up to the next ".SH"; if there is none, find returns npos, the length is
  // huge, and substr takes the rest of the page.
  std::istringstream section(page.substr(keys, page.find(".SH", keys + 1) - keys));
  std::vector<std::string> named;
  for (std::string line; std::getline(section, line);) {
    // Only an exact ".TP" line opens an entry; the line after it must be the .B or .BR request.
    if (line != ".TP") continue;
    ASSERT_TRUE(std::getline(section, line));
    const std::vector<std::string> words = RoffWords(line);
    ASSERT_FALSE(words.empty());
    ASSERT_TRUE(words[0] == ".B" || words[0] == ".BR") << line;
    // Odd-numbered words are key names and even-numbered ones must be the ", " between them, so
    // `.BR F ", " F11` names F and F11.
    for (std::size_t i = 1; i < words.size(); ++i) {
      if (i % 2 == 1)
        named.push_back(words[i]);
      else
        EXPECT_EQ(words[i], ", ") << line;
    }
  }
  EXPECT_EQ(named, TableKeyNames());
}

// The README's table of keys: the first cell of each row names its keys, separated by ", ".
TEST(KeyBindingsTest, ReadmeNamesTheTableKeysInItsOrder) {
  const std::string readme = ReadSource(README_SOURCE);
  // The header and separator must appear exactly as written, newlines included.
  const std::size_t table = readme.find("| key | does |\n|---|---|\n");
  ASSERT_NE(table, std::string::npos) << README_SOURCE;
  std::istringstream rows(readme.substr(table + std::string("| key | does |\n|---|---|\n").size()));
  std::vector<std::string> named;
  // The table ends at the first line that does not start with "| ".
  for (std::string row; std::getline(rows, row) && row.starts_with("| ");) {
    // The first cell runs from after "| " to the first " | ", so "| F, F11 | full screen |" gives
    // "F, F11".
    const std::string keys = row.substr(2, row.find(" | ") - 2);
    for (std::size_t from = 0;;) {
      // For "F, F11", the comma is at 1, which pushes "F" and sets from to 3; the next find
      // returns npos, and substr(3, npos) pushes "F11".
      const std::size_t comma = keys.find(", ", from);
      named.push_back(keys.substr(from, comma - from));
      if (comma == std::string::npos) break;
      from = comma + 2;
    }
  }
  EXPECT_EQ(named, TableKeyNames());
}

}  // namespace
