// The main window's keys, volume scale, wheel, text windows, list of files and drops on a real display,
// against a fake player that records every line it is sent and, for the list, plays "files" that end by
// themselves.
#include "app/window/everyday_controls.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/window/main_form.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "app/window/volume_control.h"
#include "tests/app/playback_watch.h"
#include "tests/app/window_fixture.h"
#include "tests/app/window_input.h"
#include "tests/fakes/fake_player.h"
#include "tests/support/gtk_test_support.h"
#include "toolkit/application.h"

namespace {

using app::TForm1;
using fakes::FakePlayer;
using testsupport::WaitUntil;
using toolkit::TObject;
using windowinput::Press;
using windowinput::Wheel;

// A file of 125.5 s whose playback starts at once and lasts until "quit".
const std::vector<std::string> kLongPlayback = {"--print", "ID_LENGTH=125.50", "--print", "Starting playback..."};
// A file that starts and ends by itself at once, as a short clip does at its end.
const std::vector<std::string> kEndingPlayback = {
    "--print", "ID_LENGTH=1.00", "--print", "Starting playback...", "--exit", "0"};

// A drop with real selection data: what GTK hands the window once a file manager's drop arrived.
void Drop(TForm1& form, const char* target, const std::string& bytes) {
  GtkSelectionData data{};
  data.selection = gdk_atom_intern_static_string("XdndSelection");
  data.target = gdk_atom_intern(target, FALSE);
  gtk_selection_data_set(&data, data.target, 8, reinterpret_cast<const guchar*>(bytes.data()),
                         static_cast<gint>(bytes.size()));
  const guint info = std::string(target) == "text/uri-list" ? 0 : 1;
  g_signal_emit_by_name(form.Handle(), "drag-data-received", nullptr, 10, 10, &data, info, GDK_CURRENT_TIME);
  g_free(data.data);
}

class EverydayControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.emplace();
    form_ = &window_->Form();
    player_ = &window_->Player();
    ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
    // The buttons count their clicks instead of acting, so that a key they wrongly took shows.
    for (toolkit::TButton* button : Buttons()) button->OnClick = [this, button](TObject*) { ++clicks_[button->Name]; };
  }
  void TearDown() override { window_.reset(); }

  std::vector<toolkit::TButton*> Buttons() const {
    return {form_->BtOuvrir, form_->BtReculer, form_->BtAvancer, form_->BtPlay, form_->BtPosition};
  }
  app::EverydayControls& Everyday() { return form_->Everyday(); }
  app::PlaybackCoordinator& Playback() { return form_->Playback(); }
  app::VolumeControl& Volume() { return form_->Volume(); }
  toolkit::TScale& Scale() { return *Volume().Scale(); }

  void Play(const FakePlayer& fake, std::vector<std::string> files) {
    player_->SetPlayerPath(fake.Path());
    Playback().PlayFiles(std::move(files));
    ASSERT_TRUE(player_->IsRunning());
  }

  std::map<std::string, int> clicks_;
  TForm1* form_ = nullptr;
  player::TMPlayerControl* player_ = nullptr;
  std::optional<testsupport::WindowUnderTest> window_;
};

// ---- Keys ----

TEST_F(EverydayControlsTest, TransportKeysActWhicheverControlHasTheFocus) {
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/long.avi"});
  ASSERT_TRUE(WaitUntil([&] { return player_->Duration() > 0.0f; }));

  struct Step {
    const char* what;
    guint keyval;
    guint state;
    float position;  // what the control holds afterwards (the fake answers no position query)
  };
  // Quick presses add up before any answer; the ends clamp at 0 and at the length.
  const std::vector<Step> steps = {
      {"Right", GDK_Right, 0, 1.0f},
      {"Right again", GDK_Right, 0, 2.0f},
      {"Left", GDK_Left, 0, 1.0f},
      {"Shift+Right", GDK_Right, GDK_SHIFT_MASK, 11.0f},
      {"Up", GDK_Up, 0, 71.0f},
      {"Up past the end", GDK_Up, 0, 125.5f},
      {"Shift+Left", GDK_Left, GDK_SHIFT_MASK, 115.5f},
      {"Down", GDK_Down, 0, 55.5f},
      {"Home", GDK_Home, 0, 0.0f},
      {"Shift+Right", GDK_Right, GDK_SHIFT_MASK, 10.0f},
      {"Down before the start", GDK_Down, 0, 0.0f},
      {"Left at 0", GDK_Left, 0, 0.0f},
  };
  std::vector<toolkit::TWinControl*> focus = {form_->BtOuvrir,   form_->BtReculer,     form_->BtAvancer, form_->BtPlay,
                                              form_->BtPosition, form_->TrackBarVideo, &Scale()};
  for (toolkit::TWinControl* focused : focus) {
    SCOPED_TRACE("focus on " + focused->Name);
    gtk_widget_grab_focus(focused->Handle());
    ASSERT_EQ(gtk_window_get_focus(GTK_WINDOW(form_->Handle())), focused->Handle());
    const int track = form_->TrackBarVideo->Position();
    const int volume = Scale().Position();
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      Press(*form_, step.keyval, step.state);
      EXPECT_FLOAT_EQ(player_->Position(), step.position);
    }
    // Space pauses and resumes, as "Play/Pause" does.
    Press(*form_, GDK_space);
    EXPECT_TRUE(player_->Paused());
    Press(*form_, GDK_space);
    EXPECT_FALSE(player_->Paused());
    // No button was pressed by a key, and the sliders did not move.
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(form_->TrackBarVideo->Position(), track);
    EXPECT_EQ(Scale().Position(), volume);
  }
  // Return still belongs to the focused button.
  gtk_widget_grab_focus(form_->BtPosition->Handle());
  Press(*form_, GDK_Return);
  EXPECT_EQ(clicks_["BtPosition"], 1);
  EXPECT_TRUE(fake.Received("pausing_keep seek 125.500 2"));
  EXPECT_TRUE(window_->Errors.empty());
}

TEST_F(EverydayControlsTest, KeysDoNothingWithoutAPlayerAndCtrlQClosesTheWindow) {
  for (guint key : {guint{GDK_space}, guint{GDK_Left}, guint{GDK_Right}, guint{GDK_Up}, guint{GDK_Down},
                    guint{GDK_Home}, guint{GDK_n}, guint{GDK_p}})
    Press(*form_, key);
  EXPECT_FALSE(player_->IsRunning());
  EXPECT_FALSE(player_->Paused());
  EXPECT_EQ(player_->Position(), 0.0f);
  // Escape outside fullscreen is not the window's: a focused control may use it.
  gtk_widget_grab_focus(form_->BtPlay->Handle());
  EXPECT_TRUE(window_->Errors.empty());

  Press(*form_, GDK_q, GDK_CONTROL_MASK);
  EXPECT_FALSE(form_->Showing());
  EXPECT_TRUE(window_->Application().Terminated());
}

TEST_F(EverydayControlsTest, CtrlOOpensTheChooserAndItsCancelChangesNothing) {
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/a.avi", "/m/b.avi"});
  int shown = 0;
  form_->OpenDialog1->OnShow = [&](GtkWidget* dialog) {
    ++shown;
    // Keys typed while the chooser is open are the chooser's own.
    g_idle_add(
        +[](gpointer d) -> gboolean {
          gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL);
          return G_SOURCE_REMOVE;
        },
        dialog);
  };
  Press(*form_, GDK_o, GDK_CONTROL_MASK);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(player_->IsRunning());
  EXPECT_EQ(player_->Filename(), "/m/a.avi");
  EXPECT_EQ(Playback().Queue().Size(), 2u);
}

// ---- Volume ----

TEST_F(EverydayControlsTest, VolumeKeysWheelAndScaleSetTheVolumeAndMuteLastsAcrossFiles) {
  // Before any player: FormCreate's 150 stands at the scale's end, its text telling the value.
  EXPECT_EQ(Scale().Max(), 100);
  EXPECT_EQ(Scale().Position(), 100);
  EXPECT_EQ(Scale().DisplayedText(), "150");
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/a.avi", "/m/b.avi"});

  struct Step {
    const char* what;
    std::function<void()> act;
    int volume;
    bool mute;
    std::string text;
    std::string command;  // the line the player receives, if any
  };
  GtkWidget* picture = player_->Handle();
  // The value set beyond the command's end is shown on the scale; MPlayer is given what its command
  // takes (100), once.
  const std::vector<Step> steps = {
      {"9 from 150 steps from the value set", [&] { Press(*form_, GDK_9); }, 100, false, "145",
       "pausing_keep_force volume 100 1"},
      {"/ beyond the command's end", [&] { Press(*form_, GDK_slash); }, 100, false, "140", ""},
      {"0 does not raise a value beyond the end", [&] { Press(*form_, GDK_0); }, 100, false, "140", ""},
      {"wheel down 9 steps over the picture", [&] { Wheel(picture, -9); }, 95, false, "95",
       "pausing_keep_force volume 95 1"},
      {"* with shift", [&] { Press(*form_, GDK_asterisk, GDK_SHIFT_MASK); }, 100, false, "100", ""},
      {"0 at the end", [&] { Press(*form_, GDK_0); }, 100, false, "100", ""},
      {"wheel down 3 steps over the picture", [&] { Wheel(picture, -3); }, 85, false, "85",
       "pausing_keep_force volume 85 1"},
      {"wheel up over the picture", [&] { Wheel(picture, 1); }, 90, false, "90", "pausing_keep_force volume 90 1"},
      {"M", [&] { Press(*form_, GDK_m); }, 90, true, "muet", "pausing_keep_force mute 1"},
      {"the scale moved by the user ends the mute", [&] { gtk_range_set_value(GTK_RANGE(Scale().Handle()), 40); }, 40,
       false, "40", "pausing_keep_force volume 40 1"},
      {"M again", [&] { Press(*form_, GDK_m); }, 40, true, "muet", ""},
      {"M once more", [&] { Press(*form_, GDK_m); }, 40, false, "40", "pausing_keep_force mute 0"},
      {"M", [&] { Press(*form_, GDK_m); }, 40, true, "muet", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(player_->Volume(), step.volume);
    EXPECT_EQ(player_->Mute(), step.mute);
    EXPECT_EQ(Scale().Position(), step.volume);
    EXPECT_EQ(Scale().DisplayedText(), step.text);
    if (!step.command.empty()) {
      EXPECT_TRUE(WaitUntil([&] { return fake.Received(step.command); })) << step.command;
    }
  }
  std::vector<std::string> volumeCommands;
  for (const std::string& line : fake.Commands())
    if (line.starts_with("pausing_keep_force volume ")) volumeCommands.push_back(line);
  EXPECT_EQ(volumeCommands,
            (std::vector<std::string>{"pausing_keep_force volume 100 1", "pausing_keep_force volume 95 1",
                                      "pausing_keep_force volume 100 1", "pausing_keep_force volume 95 1",
                                      "pausing_keep_force volume 90 1", "pausing_keep_force volume 85 1",
                                      "pausing_keep_force volume 90 1", "pausing_keep_force volume 40 1"}));
  // The next file of the list starts muted at once, at the volume set.
  Press(*form_, GDK_n);
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 2; }));
  EXPECT_NE(fake.Arguments().back().find("-volume 40 "), std::string::npos) << fake.Arguments().back();
  EXPECT_TRUE(player_->Mute());
  // The scale works while no player runs, and its value reaches the next start.
  player_->Stop();
  gtk_range_set_value(GTK_RANGE(Scale().Handle()), 65);
  EXPECT_EQ(player_->Volume(), 65);
  EXPECT_FALSE(player_->Mute());
  Press(*form_, GDK_p);
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 3; }));
  EXPECT_EQ(fake.Starts().back(), "/m/a.avi");
  EXPECT_NE(fake.Arguments().back().find("-volume 65 "), std::string::npos) << fake.Arguments().back();
  EXPECT_TRUE(window_->Errors.empty());
}

// MPlayer with PulseAudio answers 94 for 95 and 89 for 90: the steps count from the value set and the
// scale keeps showing it. A value set beyond the command's end is what the next start is given whole.
TEST_F(EverydayControlsTest, VolumeStepsCountFromTheValueSetNotFromMPlayersRoundedAnswer) {
  // No player yet: the step is only stored, and the start takes the value set.
  Press(*form_, GDK_9);
  EXPECT_EQ(Scale().DisplayedText(), "145");
  std::vector<std::string> steps = kLongPlayback;
  steps.insert(steps.end(), {"--volume-answers", "-1"});
  FakePlayer fake(steps);
  Play(fake, {"/m/a.avi"});
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 1; }));
  EXPECT_NE(fake.Arguments().back().find("-volume 145 "), std::string::npos) << fake.Arguments().back();

  int polls = 0;
  testsupport::PlaybackWatch watch(Playback());
  watch.Polls = [&](float) { ++polls; };
  // The answer taken, and a poll after it: the window has seen it.
  auto answered = [&](int volume) {
    if (!WaitUntil([&] { return !player_->VolumeQueryPending() && player_->Volume() == volume; })) return false;
    const int seen = polls;
    return WaitUntil([&] { return polls > seen; });
  };
  GtkWidget* picture = player_->Handle();
  Wheel(picture, -10);
  ASSERT_TRUE(answered(94));
  EXPECT_EQ(Scale().DisplayedText(), "95");
  EXPECT_EQ(Scale().Position(), 95);
  Press(*form_, GDK_9);
  ASSERT_TRUE(answered(89));
  EXPECT_EQ(Scale().DisplayedText(), "90");
  Press(*form_, GDK_slash);
  EXPECT_EQ(Scale().DisplayedText(), "85");
  Press(*form_, GDK_KP_Multiply);
  ASSERT_TRUE(answered(89));
  EXPECT_EQ(Scale().DisplayedText(), "90");
  std::vector<std::string> volumeCommands;
  for (const std::string& line : fake.Commands())
    if (line.starts_with("pausing_keep_force volume ")) volumeCommands.push_back(line);
  EXPECT_EQ(volumeCommands,
            (std::vector<std::string>{"pausing_keep_force volume 100 1", "pausing_keep_force volume 95 1",
                                      "pausing_keep_force volume 90 1", "pausing_keep_force volume 85 1",
                                      "pausing_keep_force volume 90 1"}));
  // Muted, the file again: the new player starts at the value set, not at the answer, and muted.
  Press(*form_, GDK_m);
  Playback().PlayFiles({"/m/a.avi"});
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 2; }));
  EXPECT_NE(fake.Arguments().back().find("-volume 90 "), std::string::npos) << fake.Arguments().back();
  EXPECT_TRUE(player_->Mute());
  EXPECT_EQ(Scale().DisplayedText(), app::kMutedText);
  EXPECT_TRUE(window_->Errors.empty());
}

// ---- The text windows ----

// "What is playing" and MPlayer's log belong to the window: transient for it, and Escape or Ctrl+W
// closes each, not the main window.
TEST_F(EverydayControlsTest, TheTextWindowsBelongToTheWindowAndCloseWithEscapeOrCtrlW) {
  struct Case {
    const char* what;
    guint open;
    toolkit::TTextWindow& window;
    guint closeKey, closeState;
  };
  for (const Case& c : {Case{"Ctrl+I, Escape", GDK_i, form_->Features().MediaInfoWindow(), GDK_Escape, 0},
                        Case{"Ctrl+L, Ctrl+W", GDK_l, form_->Features().PlayerLogWindow(), GDK_w, GDK_CONTROL_MASK}}) {
    SCOPED_TRACE(c.what);
    Press(*form_, c.open, GDK_CONTROL_MASK);
    ASSERT_TRUE(c.window.IsOpen());
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(c.window.Window())), GTK_WINDOW(form_->Handle()));
    ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_REALIZED(c.window.Window()); }));
    windowinput::PressIn(c.window.Window(), c.closeKey, c.closeState);
    EXPECT_FALSE(c.window.IsOpen());
    EXPECT_TRUE(GTK_WIDGET_VISIBLE(form_->Handle()));
  }
  EXPECT_TRUE(window_->Errors.empty());
}

// ---- The list of files ----

TEST_F(EverydayControlsTest, FilesPlayOneAfterAnotherAndNAndPMoveInTheList) {
  FakePlayer ending(kEndingPlayback);
  Play(ending, {"/m/1.avi", "/m/2.avi", "/m/3.avi"});
  // Each ends by itself and the next starts; after the last nothing more starts.
  ASSERT_TRUE(WaitUntil([&] { return ending.Starts().size() == 3 && !player_->IsRunning(); }))
      << ending.Starts().size() << " starts, the last " << player_->Filename();
  EXPECT_EQ(ending.Starts(), (std::vector<std::string>{"/m/1.avi", "/m/2.avi", "/m/3.avi"}));
  EXPECT_EQ(form_->Caption(), app::kProductCaption);

  FakePlayer staying(kLongPlayback);
  Play(staying, {"/m/a.avi", "/m/b.avi"});
  std::vector<std::string> playing;
  for (guint key :
       {guint{GDK_p} /* already at the first */, guint{GDK_n}, guint{GDK_n} /* already at the last */, guint{GDK_p}}) {
    Press(*form_, key);
    EXPECT_TRUE(player_->IsRunning());
    playing.push_back(player_->Filename());
  }
  EXPECT_EQ(playing, (std::vector<std::string>{"/m/a.avi", "/m/b.avi", "/m/b.avi", "/m/a.avi"}));
  ASSERT_TRUE(WaitUntil([&] { return staying.Starts().size() == 3; }));
  // The user's own stop does not move the list on.
  player_->Stop();
  testsupport::PumpEvents();
  EXPECT_FALSE(player_->IsRunning());
  EXPECT_EQ(Playback().Queue().CurrentIndex(), 0u);
}

// ---- Drops ----

TEST_F(EverydayControlsTest, DroppedFilesReplaceTheListAndAnythingElseIsRefused) {
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/playing.avi"});
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 1; }));

  Drop(*form_, "text/uri-list",
       "file:///m/%C3%89t%C3%A9%20%22n%C2%B01%22.avi\r\nfile://localhost/m/100%25%20b.mkv\r\n");
  EXPECT_TRUE(window_->Errors.empty());
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 2; }));
  EXPECT_EQ(fake.Starts().back(), "/m/Été \"n°1\".avi");
  EXPECT_EQ(player_->Filename(), "/m/Été \"n°1\".avi");
  EXPECT_EQ(Playback().Queue().Size(), 2u);
  Press(*form_, GDK_n);
  EXPECT_EQ(player_->Filename(), "/m/100% b.mkv");
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 3; }));

  // Refused with a message; the list and the playing file stay.
  const std::size_t starts = fake.Starts().size();
  struct Bad {
    const char* target;
    std::string bytes;
    std::string message;
  };
  for (const Bad& bad : {Bad{"text/uri-list", "http://example.org/v.avi\r\n",
                             "Only local files can be played; refused: http://example.org/v.avi"},
                         Bad{"text/uri-list", "file:///m/a.avi\r\nfile://nas/b.avi\r\n",
                             "Only local files can be played; refused: file://nas/b.avi"},
                         Bad{"text/uri-list", "", "Nothing to play in what was dropped."},
                         Bad{"text/plain", "/m/a.avi", "Only files can be dropped here (from a file manager)."}}) {
    SCOPED_TRACE(bad.bytes);
    window_->Errors.clear();
    Drop(*form_, bad.target, bad.bytes);
    EXPECT_EQ(window_->Errors, std::vector<std::string>{bad.message});
    EXPECT_TRUE(player_->IsRunning());
    EXPECT_EQ(player_->Filename(), "/m/100% b.mkv");
    EXPECT_EQ(Playback().Queue().Size(), 2u);
  }
  EXPECT_EQ(fake.Starts().size(), starts);
}

}  // namespace

namespace {

// The additions wait for the window to be shown: creating the window makes no native widget, and
// once shown the picture takes the wheel and the window takes drops.
TEST(EverydayControlsCreation, NothingNativeIsMadeBeforeTheWindowShows) {
  testsupport::WindowUnderTest window;
  TForm1* form = &window.Form();
  EXPECT_FALSE(form->HandleAllocated());
  EXPECT_FALSE(form->MPlayerControl1->HandleAllocated());
  EXPECT_FALSE(form->Volume().Scale()->HandleAllocated());
  ASSERT_TRUE(window.ShowAndWaitForPlayerView());
  Wheel(form->MPlayerControl1->Handle(), -1);
  EXPECT_EQ(form->Volume().Level(), 145);
  Drop(*form, "text/plain", "x");
  EXPECT_EQ(window.Errors, std::vector<std::string>{"Only files can be dropped here (from a file manager)."});
}

}  // namespace
