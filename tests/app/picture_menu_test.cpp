// The menu on the picture, the keys window and the tooltips of the main window, on a real display
// against the fake player: the menu holds the table's actions with their keys, greys what cannot act
// and checks what is on; an item does exactly what its key does; a right-click, the Menu key and
// Shift+F10 open it; the keys window lists every row; the buttons and the scale name their keys.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/logic/key_bindings.h"
#include "app/logic/speed_and_loop.h"
#include "app/window/everyday_controls.h"
#include "app/window/keys_window.h"
#include "app/window/main_form.h"
#include "app/window/picture_menu.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "app/window/recent_files.h"
#include "app/window/stream_controls.h"
#include "app/window/volume_control.h"
#include "tests/app/menu_probe.h"
#include "tests/app/playback_watch.h"
#include "tests/app/window_fixture.h"
#include "tests/app/window_input.h"
#include "tests/fakes/fake_player.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/gtk_test_support.h"
#include "toolkit/popup_menu.h"

namespace {

using app::KeyAction;
using app::TForm1;
using fakes::FakePlayer;
using menuprobe::Kind;
using testsupport::WaitUntil;
using windowinput::Press;

// A file of 125.5 s whose playback starts at once and lasts until "quit".
const std::vector<std::string> kLongPlayback = {"--print", "ID_LENGTH=125.50", "--print", "Starting playback..."};

// A key as GTK writes it in a menu.
std::string KeyText(const app::KeyChord& chord) {
  return toolkit::KeyText({chord.Keyval, app::GdkModifiers(chord.Modifiers)});
}
std::string KeyOf(const app::ActionRow& row) { return KeyText(row.Keys().front()); }

class PictureMenuTest : public testing::Test {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override { window_.reset(); }

  void Open() {
    window_.emplace();
    form_ = &window_->Form();
    player_ = &window_->Player();
    ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
  }

  void Play(const FakePlayer& fake, std::vector<std::string> files) {
    player_->SetPlayerPath(fake.Path());
    form_->Playback().PlayFiles(std::move(files));
    ASSERT_TRUE(player_->IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return player_->Duration() > 0.0f; }));
  }

  toolkit::TPopupMenu& Popup() { return form_->Everyday().Menu().Menu(); }

  // The menu, opened by a right-click on the picture; null when it did not show.
  GtkWidget* RightClick() {
    windowinput::PressButton(player_->Handle(), 3);
    return WaitUntil([&] { return menuprobe::Shown(Popup().Menu()); }) ? Popup().Menu() : nullptr;
  }

  // Closes the open menu as Escape does; true once it is gone.
  bool Dismiss() {
    if (Popup().Menu()) windowinput::PressIn(gtk_widget_get_toplevel(Popup().Menu()), GDK_Escape);
    return Popup().Menu() == nullptr;
  }

  TForm1* form_ = nullptr;
  player::TMPlayerControl* player_ = nullptr;
  std::optional<testsupport::WindowUnderTest> window_;
};

// ---- The items against the table ----

// The captions of the menu's items in order, "-" for a separator, with the keys they show.
struct Shown {
  std::string Caption;
  std::string Key;
  Kind What;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "{" << s.Caption << " | " << s.Key << " | " << static_cast<int>(s.What) << "}";
}

std::vector<Shown> Layout(GtkWidget* menu) {
  std::vector<Shown> shown;
  for (const menuprobe::Item& item : menuprobe::Items(menu))
    shown.push_back({item.What == Kind::Separator ? "-" : item.Caption, item.Key, item.What});
  return shown;
}

// The menu the table describes: its groups in order between separators, each row the menu shows with
// its first key; the recent files after the file group's rows, the speeds before the speed group's.
std::vector<Shown> ExpectedTopLevel() {
  std::vector<Shown> expected;
  std::optional<app::ActionGroup> group;
  for (const app::ActionRow& row : app::ActionTable()) {
    if (row.Group != group) {
      if (group == app::ActionGroup::File) expected.push_back({app::kRecentFilesLabel, "", Kind::Submenu});
      if (group) expected.push_back({"-", "", Kind::Separator});
      if (row.Group == app::ActionGroup::SpeedAndLoop) expected.push_back({app::kSpeedMenuLabel, "", Kind::Submenu});
      // The file's tracks, subtitles and chapters are submenus, which hold that group's rows.
      if (row.Group == app::ActionGroup::Streams)
        for (const char* submenu : {app::kAudioMenuLabel, app::kSubtitleMenuLabel, app::kChapterMenuLabel})
          expected.push_back({submenu, "", Kind::Submenu});
      group = row.Group;
    }
    if (row.Place == app::MenuPlace::Menu)
      expected.push_back(
          {std::string(row.Label), KeyOf(row), row.Kind == app::MenuItemKind::Check ? Kind::Check : Kind::Plain});
  }
  return expected;
}

std::vector<Shown> ExpectedSpeeds() {
  std::vector<Shown> expected;
  for (float rate : app::kSpeedPresets) expected.push_back({app::RateText(rate), "", Kind::Radio});
  expected.push_back({"-", "", Kind::Separator});
  for (const app::ActionRow& row : app::ActionTable())
    if (row.Place == app::MenuPlace::SpeedMenu) expected.push_back({std::string(row.Label), KeyOf(row), Kind::Plain});
  return expected;
}

// What each item says while the menu is open: sensitive or not, checked or not.
struct State {
  std::set<std::string> Insensitive;
  std::set<std::string> Checked;
};

State StateOf(GtkWidget* menu) {
  State state;
  for (GtkWidget* shell : {menu, menuprobe::Submenu(menu, app::kSpeedMenuLabel)})
    for (const menuprobe::Item& item : menuprobe::Items(shell)) {
      if (item.What == Kind::Separator) continue;
      if (!item.Sensitive) state.Insensitive.insert(item.Caption);
      if (item.Checked) state.Checked.insert(item.Caption);
    }
  return state;
}

std::string Label(KeyAction action) { return std::string(app::RowOf(action).Label); }

std::set<std::string> Labels(std::initializer_list<KeyAction> actions) {
  std::set<std::string> labels;
  for (KeyAction action : actions) labels.insert(Label(action));
  return labels;
}

std::set<std::string> AllPresets() {
  std::set<std::string> presets;
  for (float rate : app::kSpeedPresets) presets.insert(app::RateText(rate));
  return presets;
}

std::set<std::string> Union(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST_F(PictureMenuTest, ItemsAreTheTablesWithTheirKeysGreyedWhenTheyCannotActAndCheckedWhenOn) {
  GtkWidget* menu = RightClick();
  ASSERT_NE(menu, nullptr) << "the menu did not open";
  EXPECT_EQ(Layout(menu), ExpectedTopLevel());
  EXPECT_EQ(Layout(menuprobe::Submenu(menu, app::kSpeedMenuLabel)), ExpectedSpeeds());
  EXPECT_TRUE(GTK_IS_RECENT_CHOOSER_MENU(menuprobe::Submenu(menu, app::kRecentFilesLabel)));
  // The keys shown are GTK's accelerator labels: "Ctrl+O", not the usage text's names.
  EXPECT_EQ(menuprobe::Items(menu).front().Key, "Ctrl+O");

  // Before any file: only what needs no player.
  const std::set<std::string> playing =
      Labels({KeyAction::PlayPause, KeyAction::StepBack, KeyAction::StepForward, KeyAction::Back10,
              KeyAction::Forward10, KeyAction::Back60, KeyAction::Forward60, KeyAction::ToStart, KeyAction::Slower,
              KeyAction::Faster, KeyAction::NormalSpeed, KeyAction::ToggleLoop, KeyAction::Screenshot});
  // The fake's files have no picture, no tracks to choose and no chapters.
  const std::set<std::string> nothingToChoose =
      Union(Labels({KeyAction::FrameStep}), {app::kAudioMenuLabel, app::kSubtitleMenuLabel, app::kChapterMenuLabel});
  {
    const State state = StateOf(menu);
    EXPECT_EQ(state.Insensitive,
              Union(Union(Union(playing, Labels({KeyAction::PreviousFile, KeyAction::NextFile, KeyAction::SaveList})),
                          AllPresets()),
                    nothingToChoose));
    EXPECT_TRUE(state.Checked.empty());
  }
  ASSERT_TRUE(Dismiss());

  // The first of three files playing: everything acts but the previous file; normal speed is checked.
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/a.avi", "/m/b.avi", "/m/c.avi"});
  struct Step {
    const char* what;
    std::function<void()> act;
    std::set<std::string> insensitive;
    std::set<std::string> checked;
  };
  const std::vector<Step> steps = {
      {"first file", [] {}, Labels({KeyAction::PreviousFile}), {app::RateText(1.0f)}},
      {"loop and mute on",
       [&] {
         Press(*form_, GDK_l);
         Press(*form_, GDK_m);
       },
       Labels({KeyAction::PreviousFile}),
       Union(Labels({KeyAction::ToggleLoop, KeyAction::ToggleMute}), {app::RateText(1.0f)})},
      {"a speed that is no preset", [&] { Press(*form_, GDK_bracketright); }, Labels({KeyAction::PreviousFile}),
       Labels({KeyAction::ToggleLoop, KeyAction::ToggleMute})},
      {"the last file (a new player: no loop, no speed)",
       [&] {
         Press(*form_, GDK_n);
         Press(*form_, GDK_n);
       },
       Labels({KeyAction::NextFile}), Union(Labels({KeyAction::ToggleMute}), {app::RateText(1.0f)})},
      {"ended: Play plays it again, nothing else of a player acts", [&] { player_->Stop(); },
       Union(Union(Labels({KeyAction::StepBack, KeyAction::StepForward, KeyAction::Back10, KeyAction::Forward10,
                           KeyAction::Back60, KeyAction::Forward60, KeyAction::ToStart, KeyAction::Slower,
                           KeyAction::Faster, KeyAction::NormalSpeed, KeyAction::ToggleLoop, KeyAction::Screenshot,
                           KeyAction::NextFile}),
                   AllPresets()),
             {}),
       Labels({KeyAction::ToggleMute})},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    GtkWidget* open = RightClick();
    ASSERT_NE(open, nullptr);
    const State state = StateOf(open);
    EXPECT_EQ(state.Insensitive, Union(step.insensitive, nothingToChoose));
    EXPECT_EQ(state.Checked, step.checked);
    ASSERT_TRUE(Dismiss());
  }
  EXPECT_TRUE(window_->Errors.empty());
}

// A film as MPlayer opens it, and its answers to the choices: the second audio track, the second
// subtitle track, shown, 0.3 s late, no subtitle file.
std::vector<std::string> FilmWithChoices() {
  std::vector<std::string> words;
  for (const char* line : {"ID_CHAPTER_ID=0",   "ID_CHAPTER_0_START=0",    "ID_CHAPTER_0_NAME=Ouverture",
                           "ID_CHAPTER_ID=1",   "ID_CHAPTER_1_START=2000", "ID_CHAPTER_1_NAME=Milieu",
                           "ID_CHAPTER_ID=2",   "ID_CHAPTER_2_START=4000", "ID_CHAPTER_2_NAME=Finale",
                           "ID_AUDIO_ID=0",     "ID_AID_0_LANG=fra",       "ID_AUDIO_ID=1",
                           "ID_AID_1_LANG=eng", "ID_SUBTITLE_ID=0",        "ID_SID_0_LANG=fre",
                           "ID_SUBTITLE_ID=1",  "ID_SID_1_LANG=eng",       "ID_FILENAME=film.mkv",
                           "ID_LENGTH=6.00",    "ID_VIDEO_FORMAT=MP4V",    "ID_VIDEO_WIDTH=160",
                           "ID_CHAPTERS=3",     "Starting playback..."})
    words.insert(words.end(), {"--print", line});
  for (const auto& [property, answer] : std::vector<std::pair<std::string, std::string>>{{"switch_audio", "1"},
                                                                                         {"sub_source", "2"},
                                                                                         {"sub_demux", "1"},
                                                                                         {"sub_visibility", "yes"},
                                                                                         {"sub_delay", "0.300000"}})
    words.insert(words.end(), {"--reply", "get_property " + property, "ANS_" + property + "=" + answer});
  words.insert(words.end(), {"--reply-stderr", "get_property sub_file", "Failed to get value of property 'sub_file'."});
  return words;
}

TEST_F(PictureMenuTest, TheSubmenusListTheFilesTracksAndChaptersWithTheCurrentOnesCheckedAndChooseThem) {
  FakePlayer fake(FilmWithChoices());
  const std::string film = fake.File("film.mkv");
  const std::string subtitles = fake.File("film.fr.srt");
  ASSERT_TRUE(g_file_set_contents(subtitles.c_str(), "1\n00:00:00,500 --> 00:00:01,000\nBonjour\n", -1, nullptr));
  Play(fake, {film});
  ASSERT_TRUE(WaitUntil([&] { return player_->StreamChoices().SubtitleDelay.has_value(); }));

  GtkWidget* menu = RightClick();
  ASSERT_NE(menu, nullptr);
  auto row = [](KeyAction action, Kind kind = Kind::Plain) {
    return Shown{Label(action), KeyOf(app::RowOf(action)), kind};
  };
  const Shown separator{"-", "", Kind::Separator};
  GtkWidget* audio = menuprobe::Submenu(menu, app::kAudioMenuLabel);
  EXPECT_EQ(
      Layout(audio),
      (std::vector<Shown>{
          {"1 — fra", "", Kind::Radio}, {"2 — eng", "", Kind::Radio}, separator, row(KeyAction::NextAudioTrack)}));
  GtkWidget* subtitleMenu = menuprobe::Submenu(menu, app::kSubtitleMenuLabel);
  EXPECT_EQ(Layout(subtitleMenu), (std::vector<Shown>{{app::kNoSubtitlesLabel, "", Kind::Radio},
                                                      {"1 — fre", "", Kind::Radio},
                                                      {"2 — eng", "", Kind::Radio},
                                                      separator,
                                                      row(KeyAction::NextSubtitles),
                                                      row(KeyAction::PreviousSubtitles),
                                                      row(KeyAction::ToggleSubtitles, Kind::Check),
                                                      row(KeyAction::SubtitleDelayDown),
                                                      row(KeyAction::SubtitleDelayUp),
                                                      {"Décalage des sous-titres : +0,3 s", "", Kind::Plain},
                                                      separator,
                                                      {app::kLoadSubtitlesLabel, "", Kind::Plain}}));
  GtkWidget* chapters = menuprobe::Submenu(menu, app::kChapterMenuLabel);
  EXPECT_EQ(Layout(chapters), (std::vector<Shown>{{"1 — Ouverture — 00:00:00", "", Kind::Radio},
                                                  {"2 — Milieu — 00:00:02", "", Kind::Radio},
                                                  {"3 — Finale — 00:00:04", "", Kind::Radio},
                                                  separator,
                                                  row(KeyAction::PreviousChapter),
                                                  row(KeyAction::NextChapter)}));
  // What MPlayer answered is checked; the delay is said, not chosen.
  auto checked = [](GtkWidget* shell) {
    std::set<std::string> on;
    for (const menuprobe::Item& item : menuprobe::Items(shell))
      if (item.Checked) on.insert(item.Caption);
    return on;
  };
  EXPECT_EQ(checked(audio), std::set<std::string>{"2 — eng"});
  EXPECT_EQ(checked(subtitleMenu), (std::set<std::string>{"2 — eng", Label(KeyAction::ToggleSubtitles)}));
  EXPECT_EQ(checked(chapters), std::set<std::string>{"1 — Ouverture — 00:00:00"});
  EXPECT_FALSE(GTK_WIDGET_SENSITIVE(menuprobe::Find(subtitleMenu, "Décalage des sous-titres : +0,3 s")));

  struct Choice {
    std::string caption;
    std::string sent;
    std::string said;
  };
  const std::vector<Choice> choices = {
      {"1 — fre", "pausing_keep_force sub_demux 0", "Sous-titres : 1 — fre"},
      {app::kNoSubtitlesLabel, "pausing_keep_force sub_source -1", "Sous-titres : aucun"},
      {"1 — fra", "pausing_keep_force switch_audio 0", "Piste audio 1 — fra"},
      {"3 — Finale — 00:00:04", "pausing_keep seek_chapter 2 1", "Chapitre 3 — Finale"},
  };
  ASSERT_TRUE(Dismiss());
  for (const Choice& choice : choices) {
    SCOPED_TRACE(choice.caption);
    GtkWidget* open = RightClick();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(menuprobe::Choose(open, choice.caption));
    EXPECT_TRUE(WaitUntil([&] { return fake.Received(choice.sent); }));
    EXPECT_EQ(form_->Features().NoticeBar()->Text(), choice.said);
  }

  // "Charger un fichier…" offers subtitle files from the film's folder, and loads the one chosen.
  // The chooser is answered once it shows a folder (GTK reads it in the background): the subtitles
  // are picked, and accepted once the chooser holds them.
  struct Answer {
    GtkFileChooser* Chooser = nullptr;
    std::string Pick;
    std::vector<std::string> Filters;
    std::string Folder;
    static gboolean Step(gpointer data) {
      auto* self = static_cast<Answer*>(data);
      if (self->Folder.empty()) {
        gchar* folder = gtk_file_chooser_get_current_folder(self->Chooser);
        if (folder) {
          self->Folder = folder;
          gtk_file_chooser_set_filename(self->Chooser, self->Pick.c_str());
        }
        g_free(folder);
        return G_SOURCE_CONTINUE;
      }
      gchar* name = gtk_file_chooser_get_filename(self->Chooser);
      const bool ready = name && self->Pick == name;
      g_free(name);
      if (ready) gtk_dialog_response(GTK_DIALOG(self->Chooser), GTK_RESPONSE_ACCEPT);
      return ready ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
    }
  } answer;
  answer.Pick = subtitles;
  toolkit::TOpenDialog& dialog = form_->Streams().SubtitleDialog();
  const auto shown = dialog.OnShow;
  dialog.OnShow = [&](GtkWidget* chooser) {
    shown(chooser);
    answer.Chooser = GTK_FILE_CHOOSER(chooser);
    GSList* list = gtk_file_chooser_list_filters(answer.Chooser);
    for (GSList* f = list; f; f = f->next)
      answer.Filters.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
    g_slist_free(list);
    g_timeout_add(20, &Answer::Step, &answer);
  };
  GtkWidget* open = RightClick();
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(menuprobe::Choose(open, app::kLoadSubtitlesLabel));
  // MPlayer is given a copy made UTF-8, under the file's name.
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<std::string> lines = fake.AllCommands();
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with("pausing_keep_force sub_load ") && line.ends_with("/film.fr.srt.utf8");
    });
  }));
  EXPECT_EQ(answer.Filters, (std::vector<std::string>{"Sous-titres", "Tous les fichiers"}));
  EXPECT_EQ(answer.Folder + "/film.fr.srt", subtitles);
  EXPECT_TRUE(window_->Errors.empty());
}

TEST_F(PictureMenuTest, ASpeedChosenInTheMenuIsSentShownAndCheckedNextTime) {
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/a.avi"});
  GtkWidget* menu = RightClick();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menuprobe::Choose(menu, app::RateText(1.5f)));
  EXPECT_EQ(Popup().Menu(), nullptr) << "the menu stayed after its item was chosen";
  EXPECT_FLOAT_EQ(player_->Rate(), 1.5f);
  EXPECT_EQ(form_->Features().ModeLabel()->Caption(), "×1.50");
  EXPECT_TRUE(WaitUntil([&] { return fake.Received("pausing_keep_force set_property speed 1.500"); }));
  menu = RightClick();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(StateOf(menu).Checked, std::set<std::string>{app::RateText(1.5f)});
  ASSERT_TRUE(Dismiss());
  EXPECT_TRUE(window_->Errors.empty());
}

// ---- An item does what its key does ----

// What a run of actions left behind: the debug lines (the window id MPlayer is given differs from one
// window to the next and is left out), what the player was sent, and the window's state.
struct Outcome {
  std::vector<std::string> Lines;
  std::vector<std::string> Commands;
  std::vector<std::string> Starts;
  float Position = 0, Rate = 0;
  int Loop = 0, Volume = 0;
  bool Mute = false, Paused = false;
  std::size_t Current = 0;
  std::string Modes;
  bool MediaInfo = false, Log = false, Keys = false;
  int Choosers = 0;
  bool Terminated = false;
  bool operator==(const Outcome&) const = default;
};

std::string WithoutWindowId(std::string line) {
  if (const std::size_t wid = line.find("-wid "); wid != std::string::npos)
    line.erase(wid + 5, line.find(' ', wid + 5) - (wid + 5));
  return line;
}

// The actions the menu offers with a key, in an order that gives each something to do: a list of two
// files, seeks both ways, pause, speed, loop, volume, the files, the windows, the chooser and last
// closing.
const std::vector<KeyAction> kScenario = {
    KeyAction::StepForward, KeyAction::Forward10,  KeyAction::Forward60,    KeyAction::StepBack,
    KeyAction::Back10,      KeyAction::Back60,     KeyAction::Forward60,    KeyAction::ToStart,
    KeyAction::PlayPause,   KeyAction::Faster,     KeyAction::Faster,       KeyAction::Slower,
    KeyAction::ToggleLoop,  KeyAction::PlayPause,  KeyAction::NormalSpeed,  KeyAction::VolumeDown,
    KeyAction::VolumeDown,  KeyAction::VolumeUp,   KeyAction::ToggleMute,   KeyAction::Screenshot,
    KeyAction::NextFile,    KeyAction::ToggleLoop, KeyAction::PreviousFile, KeyAction::MediaInfo,
    KeyAction::PlayerLog,   KeyAction::ShowKeys,   KeyAction::Open,         KeyAction::Close,
};

TEST_F(PictureMenuTest, EachItemDoesExactlyWhatItsKeyDoes) {
  std::vector<Outcome> outcomes;
  for (const bool byMenu : {false, true}) {
    SCOPED_TRACE(byMenu ? "by the menu" : "by the keys");
    if (byMenu) {
      window_.reset();
      Open();
    }
    FakePlayer fake(kLongPlayback);
    Play(fake, {"/m/a.avi", "/m/b.avi"});
    Outcome outcome;
    form_->OpenDialog1->OnShow = [&](GtkWidget* dialog) {
      ++outcome.Choosers;
      g_idle_add(
          +[](gpointer d) -> gboolean {
            gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL);
            return G_SOURCE_REMOVE;
          },
          dialog);
    };
    // A player told to quit before it began playback may be gone before it read a line: each action
    // that starts a player waits for its playback to begin.
    int runs = 0, began = 0;
    testsupport::PlaybackWatch watch(form_->Playback());
    watch.RunStarts = [&](const std::string&) { ++runs; };
    watch.Started = [&](const std::string&) { ++began; };
    {
      testsupport::DebugLogCapture log;
      for (KeyAction action : kScenario) {
        const app::ActionRow& row = app::RowOf(action);
        SCOPED_TRACE(std::string(row.Label));
        if (byMenu) {
          GtkWidget* menu = RightClick();
          ASSERT_NE(menu, nullptr);
          ASSERT_TRUE(menuprobe::Choose(menu, std::string(row.Label)));
        } else {
          const app::KeyChord& key = row.Keys().front();
          Press(*form_, key.Keyval, app::GdkModifiers(key.Modifiers));
        }
        ASSERT_TRUE(WaitUntil([&] { return began == runs; })) << "a player started by the action never began";
      }
      for (const std::string& line : log.Lines()) outcome.Lines.push_back(WithoutWindowId(line));
    }
    outcome.Position = player_->Position();
    outcome.Rate = player_->Rate();
    outcome.Loop = player_->Loop();
    outcome.Volume = player_->Volume();
    outcome.Mute = player_->Mute();
    outcome.Paused = player_->Paused();
    outcome.Current = form_->Playback().Queue().CurrentIndex();
    outcome.Modes = form_->Features().ModeLabel()->Caption();
    outcome.MediaInfo = form_->Features().MediaInfoWindow().IsOpen();
    outcome.Log = form_->Features().PlayerLogWindow().IsOpen();
    outcome.Keys = form_->Everyday().Keys().List().IsOpen();
    outcome.Terminated = window_->Application().Terminated();
    // The players' lines reach the fake a moment later: both runs wait until the third player, started
    // muted, has been told so. Each player writes its own lines, so those of a player that is quitting
    // and of the next one may come in either order: the first player's lines are compared in their
    // order, those of the two after it as a whole, and the order of the starts by the debug lines.
    EXPECT_TRUE(WaitUntil([&] {
      const std::vector<std::string> commands = fake.Commands();
      return fake.Starts().size() == 3 &&
             std::count(commands.begin(), commands.end(), "pausing_keep_force quit") == 2 &&
             std::count(commands.begin(), commands.end(), "pausing_keep_force mute 1") == 3;
    })) << "the players did not get every line: "
        << testing::PrintToString(fake.Commands()) << testing::PrintToString(fake.Starts());
    outcome.Commands = fake.Commands();
    const auto firstQuit = std::find(outcome.Commands.begin(), outcome.Commands.end(), "pausing_keep_force quit");
    std::sort(firstQuit, outcome.Commands.end());
    outcome.Starts = fake.Starts();
    EXPECT_TRUE(window_->Errors.empty());
    outcomes.push_back(outcome);
  }
  const Outcome& byKeys = outcomes.front();
  const Outcome& byMenu = outcomes.back();
  EXPECT_EQ(byMenu.Lines, byKeys.Lines);
  EXPECT_EQ(byMenu.Commands, byKeys.Commands);
  EXPECT_EQ(byMenu.Starts, byKeys.Starts);
  EXPECT_TRUE(byMenu == byKeys);
  // What the keys did, so that the comparison is of actions that acted.
  EXPECT_EQ(byKeys.Starts, (std::vector<std::string>{"/m/a.avi", "/m/b.avi", "/m/a.avi"}));
  EXPECT_NE(std::find(byKeys.Lines.begin(), byKeys.Lines.end(), "Set Position to  71.000"), byKeys.Lines.end());
  EXPECT_TRUE(byKeys.Mute);
  EXPECT_TRUE(byKeys.MediaInfo && byKeys.Log && byKeys.Keys);
  EXPECT_EQ(byKeys.Choosers, 1);
  EXPECT_TRUE(byKeys.Terminated);
}

// ---- Opening ----

TEST_F(PictureMenuTest, ARightClickTheMenuKeyAndShiftF10OpenItWhicheverControlHasTheFocus) {
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/a.avi"});
  struct Way {
    const char* what;
    std::function<void()> open;
  };
  const std::vector<Way> ways = {
      {"right-click on the picture", [&] { windowinput::PressButton(player_->Handle(), 3); }},
      {"Menu", [&] { Press(*form_, GDK_Menu); }},
      {"Shift+F10", [&] { Press(*form_, GDK_F10, GDK_SHIFT_MASK); }},
  };
  for (toolkit::TWinControl* focused :
       std::vector<toolkit::TWinControl*>{form_->BtPlay, form_->TrackBarVideo, form_->Volume().Scale()}) {
    gtk_widget_grab_focus(focused->Handle());
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(way.what) + ", focus on " + focused->Name);
      way.open();
      ASSERT_TRUE(WaitUntil([&] { return menuprobe::Shown(Popup().Menu()); })) << "the menu did not open";
      // The menu has the keyboard: opened by a key, its first item is selected for the arrows.
      EXPECT_EQ(gtk_grab_get_current(), Popup().Menu());
      ASSERT_TRUE(Dismiss());
    }
  }
  // Neither the first button on the picture nor the third on a button opens it.
  windowinput::PressButton(player_->Handle(), 1);
  windowinput::PressButton(form_->BtPlay->Handle(), 3);
  testsupport::PumpEvents();
  EXPECT_EQ(Popup().Menu(), nullptr);
  // Opened and dismissed, the menu left no key behind: M mutes once, as before.
  Press(*form_, GDK_m);
  EXPECT_TRUE(WaitUntil([&] { return fake.Received("pausing_keep_force mute 1"); }));
  const auto commands = fake.Commands();
  EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                          [](const std::string& line) { return line.find(" mute ") != std::string::npos; }),
            1);
  EXPECT_TRUE(window_->Errors.empty());
}

// ---- The keys window ----

using Line = testsupport::ListLine;
using testsupport::ListLines;

TEST_F(PictureMenuTest, TheKeysWindowListsEveryRowGroupedAsTheMenuFromF1AndFromTheMenu) {
  // Every row under its group's title, with every key GTK writes for it: "9, /" for 9, / and keypad /.
  std::vector<Line> expected;
  std::optional<app::ActionGroup> group;
  for (const app::ActionRow& row : app::ActionTable()) {
    if (row.Group != group) expected.push_back({std::string(app::GroupTitle(row.Group)), "", true});
    group = row.Group;
    std::vector<std::string> keys;
    for (const app::KeyChord& chord : row.Keys()) {
      const std::string key = KeyText(chord);
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    std::string written;
    for (const std::string& key : keys) written += (written.empty() ? "" : ", ") + key;
    expected.push_back({written, std::string(row.Label), false});
  }
  app::KeysWindow& keys = form_->Everyday().Keys();
  for (const char* way : {"F1", "the menu"}) {
    SCOPED_TRACE(way);
    if (std::string(way) == "F1") {
      Press(*form_, GDK_F1);
    } else {
      GtkWidget* menu = RightClick();
      ASSERT_NE(menu, nullptr);
      ASSERT_TRUE(menuprobe::Choose(menu, Label(KeyAction::ShowKeys)));
    }
    ASSERT_TRUE(keys.List().IsOpen());
    GtkWindow* window = GTK_WINDOW(keys.List().Window());
    EXPECT_EQ(gtk_window_get_title(window), std::string(app::kKeysWindowTitle));
    EXPECT_EQ(gtk_window_get_transient_for(window), GTK_WINDOW(form_->Handle()));
    EXPECT_FALSE(gtk_window_get_modal(window));
    EXPECT_EQ(ListLines(keys.List().ListView()), expected);
    // Not modal: the main window's keys still act while it is open.
    Press(*form_, GDK_m);
    EXPECT_TRUE(player_->Mute());
    Press(*form_, GDK_m);
    ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_REALIZED(keys.List().Window()); }));
    windowinput::PressIn(keys.List().Window(), GDK_Escape);
    EXPECT_FALSE(keys.List().IsOpen());
  }
  ASSERT_EQ(expected.size(), app::ActionTable().size() + 6);  // a title for each of the six groups
  EXPECT_NE(std::find(expected.begin(), expected.end(), Line{"9, /", Label(KeyAction::VolumeDown), false}),
            expected.end());
  EXPECT_TRUE(window_->Errors.empty());
}

// ---- Tooltips ----

std::string Tooltip(toolkit::TWinControl& control) {
  gchar* text = gtk_widget_get_tooltip_text(control.Handle());
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

TEST_F(PictureMenuTest, ButtonsAndTheVolumeScaleNameWhatTheyDoAndTheirKeysCaptionsUnchanged) {
  auto key = [](KeyAction action) { return KeyOf(app::RowOf(action)); };
  struct Tip {
    toolkit::TButton* button;
    std::string caption;
    std::string tip;
  };
  for (const Tip& t : {Tip{form_->BtOuvrir, "Ouvrir", "Ouvrir un fichier… (" + key(KeyAction::Open) + ")"},
                       Tip{form_->BtReculer, "<--", "Reculer de 1 s (" + key(KeyAction::StepBack) + ")"},
                       Tip{form_->BtAvancer, "-->", "Avancer de 1 s (" + key(KeyAction::StepForward) + ")"},
                       Tip{form_->BtPlay, "Play/Pause", "Lecture/Pause (" + key(KeyAction::PlayPause) + ")"},
                       Tip{form_->BtPosition, "00:01:00,000", "Pause, puis aller à cet instant"}}) {
    SCOPED_TRACE(t.caption);
    EXPECT_EQ(t.button->Caption(), t.caption);
    EXPECT_EQ(gtk_button_get_label(GTK_BUTTON(t.button->Handle())), t.caption);
    EXPECT_EQ(Tooltip(*t.button), t.tip);
  }
  EXPECT_EQ(key(KeyAction::PlayPause), toolkit::KeyText({GDK_space, 0}));
  EXPECT_EQ(Tooltip(*form_->Volume().Scale()),
            "Volume (la molette sur l'image le change aussi)\n"
            "Baisser le volume : " +
                toolkit::KeyText({GDK_9, 0}) + ", " + toolkit::KeyText({GDK_slash, 0}) +
                "\n"
                "Monter le volume : " +
                toolkit::KeyText({GDK_0, 0}) + ", " + toolkit::KeyText({GDK_asterisk, 0}) +
                "\n"
                "Couper le son : " +
                toolkit::KeyText({GDK_m, 0}));
}

// ---- The recent files ----

// The build's own data folder (the test's environment) holds the recent files: the submenu offers the
// film, not the notes, and the film chosen plays as if chosen through "Ouvrir".
TEST_F(PictureMenuTest, ARecentFileChosenInTheMenuPlaysAsAFileChosenThroughOuvrir) {
  ASSERT_EQ(g_mkdir_with_parents(g_get_user_data_dir(), 0700), 0);
  g_remove((std::string(g_get_user_data_dir()) + "/recently-used.xbel").c_str());
  testsupport::TempDir dir;
  const std::string film = dir.File("film récent.avi");
  const std::string notes = dir.File("notes.txt");
  for (const std::string& file : {film, notes}) {
    ASSERT_TRUE(g_file_set_contents(file.c_str(), "", 0, nullptr));
    ASSERT_TRUE(app::AddToRecentFiles(file));
  }
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/a.avi", "/m/b.avi"});
  GtkWidget* menu = RightClick();
  ASSERT_NE(menu, nullptr);
  GtkWidget* recent = menuprobe::Submenu(menu, app::kRecentFilesLabel);
  ASSERT_NE(recent, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return menuprobe::Find(recent, "film récent.avi") != nullptr; }))
      << "the recent-files menu shows no film";
  for (const menuprobe::Item& item : menuprobe::Items(recent)) EXPECT_EQ(item.Caption.find("notes"), std::string::npos);
  ASSERT_TRUE(menuprobe::Choose(menu, "film récent.avi"));
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 2; }));
  EXPECT_EQ(fake.Starts().back(), film);
  EXPECT_EQ(form_->Playback().Queue().Size(), 1u);
  EXPECT_EQ(Popup().Menu(), nullptr);
  EXPECT_TRUE(window_->Errors.empty());
}

}  // namespace
