// The main window remembering through its stored files, on a real display with a fake player: the
// settings applied before the window shows, a fresh home changing nothing, a bad file said and kept
// aside, a file started where it was left with the position shown at once, forgotten at its end, and
// every file played in the recent files.
#include "app/window/session_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/logic/resume_positions.h"
#include "app/window/everyday_controls.h"
#include "app/window/main_form.h"
#include "app/window/volume_control.h"
#include "tests/app/playback_watch.h"
#include "tests/support/gtk_test_support.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/text.h"
#include "toolkit/application.h"

namespace {

using testsupport::ReadFile;
using testsupport::ShellQuote;
using testsupport::TempDir;
using testsupport::WaitUntil;
using toolkit::TObject;

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class SessionMemoryTest : public testing::Test {
 protected:
  void SetUp() override {
    application_.emplace();
    form_ = application_->CreateForm<app::TForm1>();
    files_ = {dir_.File("config/vidmora/settings.conf"), dir_.File("state/vidmora/positions.conf")};
    mkdir(dir_.File("config").c_str(), 0700);
    mkdir(dir_.File("config/vidmora").c_str(), 0700);
    mkdir(dir_.File("state").c_str(), 0700);
    mkdir(dir_.File("state/vidmora").c_str(), 0700);
  }
  void TearDown() override {
    memory_.reset();
    application_.reset();
  }

  void Remember() { memory_.emplace(*form_, files_); }

  // A fake MPlayer for a file of 125.5 s that answers time queries with `seconds`, and ends as at
  // the end of the file when its volume is set.
  std::string FakePlayer(const std::string& seconds) {
    const std::string path = dir_.File("player" + seconds + ".sh");
    WriteFile(path, "#!/bin/sh\nexec " + ShellQuote(FAKE_CHILD) +
                        " --print ID_LENGTH=125.50 --print 'Starting playback...' --reply get_time_pos "
                        "ANS_TIME_POSITION=" +
                        seconds + " --reply 'volume 1 1' ID_EXIT=EOF --quit-on-line quit -- \"$@\"\n");
    chmod(path.c_str(), 0755);
    return path;
  }

  void Play(const std::string& player, const std::string& file) {
    form_->MPlayerControl1->SetPlayerPath(player);
    form_->MPlayerControl1->SetFilename(file);
    form_->MPlayerControl1->Play();
  }

  TempDir dir_;
  app::MemoryFiles files_;
  std::optional<toolkit::TApplication> application_;
  app::TForm1* form_ = nullptr;
  std::optional<app::SessionMemory> memory_;
};

TEST_F(SessionMemoryTest, AFreshHomeChangesNothingAndClosingStoresThePlaceAndVolume) {
  testsupport::StderrCapture errors;
  Remember();
  EXPECT_EQ(form_->Left(), 360);
  EXPECT_EQ(form_->Top(), 119);
  EXPECT_EQ(form_->Width(), 600);
  EXPECT_EQ(form_->Height(), 300);
  EXPECT_EQ(form_->MPlayerControl1->Volume(), 150);
  EXPECT_EQ(form_->OpenDialog1->FilterIndex, 1);
  form_->Show();
  ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(form_->Handle()); }));
  form_->Close();
  EXPECT_EQ(errors.Text(), "");
  const app::SettingsReading stored = app::ReadSettings(ReadFile(files_.Settings), {{0, 0, 1280, 1024}}, 2);
  EXPECT_TRUE(stored.Problems.empty()) << app::JoinProblems(stored.Problems);
  ASSERT_TRUE(stored.Values.Place);
  EXPECT_EQ(stored.Values.Place->Width, 600);
  EXPECT_EQ(stored.Values.Place->Height, 300);
  EXPECT_EQ(stored.Values.Volume, 150);
  // Nothing played: no positions file.
  EXPECT_EQ(ReadFile(files_.Positions), "");
}

TEST_F(SessionMemoryTest, StoredSettingsAreAppliedBeforeTheWindowShows) {
  WriteFile(files_.Settings,
            "[Window]\nLeft=200\nTop=100\nWidth=700\nHeight=400\n[Player]\nVolume=90\nMute=true\n"
            "[OpenDialog]\nFilter=2\n");
  Remember();
  EXPECT_EQ(form_->Left(), 200);
  EXPECT_EQ(form_->Top(), 100);
  EXPECT_EQ(form_->MPlayerControl1->Volume(), 90);
  EXPECT_TRUE(form_->MPlayerControl1->Mute());
  // The scale shows both before the window does.
  EXPECT_EQ(form_->Volume().Scale()->Position(), 90);
  EXPECT_EQ(form_->Volume().Scale()->DisplayedText(), app::kMutedText);
  EXPECT_EQ(form_->OpenDialog1->FilterIndex, 2);
  form_->Show();
  ASSERT_TRUE(WaitUntil([&] {
    int w = 0, h = 0;
    gtk_window_get_size(GTK_WINDOW(form_->Handle()), &w, &h);
    return w == 700 && h == 400;
  }));
  // Sound on again and a new volume: both are what the next start finds.
  form_->Volume().ToggleMute();
  form_->Volume().ChangeVolume(-5);
  form_->Close();
  EXPECT_NE(ReadFile(files_.Settings).find("Mute=false"), std::string::npos) << ReadFile(files_.Settings);
  EXPECT_NE(ReadFile(files_.Settings).find("Volume=85"), std::string::npos) << ReadFile(files_.Settings);
}

// The open dialog's last entry, "Tous les fichiers", is a file type the settings keep.
TEST_F(SessionMemoryTest, EveryEntryOfTheOpenDialogIsAFileTypeToRemember) {
  WriteFile(files_.Settings, "[OpenDialog]\nFilter=4\n");
  testsupport::StderrCapture errors;
  Remember();
  EXPECT_EQ(form_->OpenDialog1->FilterIndex, 4);
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(SessionMemoryTest, ABadFileIsSaidOnceKeptAsBadAndTheGoodValuesStay) {
  const std::string bad = "[Window]\nLeft=200\nTop=100\nWidth=700\nHeight=400\n[Player]\nVolume=-3\nMute=yes\n";
  WriteFile(files_.Settings, bad);
  WriteFile(files_.Positions, "\x01garbage");
  testsupport::StderrCapture errors;
  Remember();
  EXPECT_EQ(form_->Left(), 200);
  EXPECT_EQ(form_->MPlayerControl1->Volume(), 150);
  form_->Show();
  form_->Close();
  const std::string said = errors.Text();
  EXPECT_NE(said.find(files_.Settings + ": Player/Volume outside 0..200, Player/Mute not true or false"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(files_.Positions + ": unreadable"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  EXPECT_EQ(ReadFile(files_.Settings + ".bad"), bad);
  const app::SettingsReading stored = app::ReadSettings(ReadFile(files_.Settings), {{0, 0, 1280, 1024}}, 2);
  EXPECT_TRUE(stored.Problems.empty());
  EXPECT_EQ(stored.Values.Volume, 150);
  // Nothing played, so the positions file was not rewritten and is still where it was.
  EXPECT_EQ(ReadFile(files_.Positions), "\x01garbage");
}

TEST_F(SessionMemoryTest, AFileStartsWhereItWasLeftShowsItAtOnceAndIsForgottenAtItsEnd) {
  const std::string clip = dir_.File("clip [1].avi");
  WriteFile(clip, "");
  app::ResumePositions left;
  left.Remember("/elsewhere/other.avi", 50.0);
  left.Remember(clip, 30.0);
  WriteFile(files_.Positions, app::PositionsText(left));
  Remember();
  // Observed after the window's and the memory's own handlers.
  std::optional<std::string> shown_on_play;
  testsupport::PlaybackWatch watch(form_->Playback());
  watch.Started = [&](const std::string&) { shown_on_play = form_->LbPos->Caption(); };
  form_->Show();
  Play(FakePlayer("40.00"), clip);
  ASSERT_TRUE(WaitUntil([&] { return shown_on_play.has_value(); }));
  EXPECT_EQ(*shown_on_play, "00:00:30,000");
  EXPECT_EQ(form_->TrackBarVideo->Position(), 30);
  ASSERT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == "00:00:40,000"; }));

  // Stopped at 40 s: remembered there, first.
  form_->MPlayerControl1->Stop();
  app::PositionsReading stored = app::ReadPositions(ReadFile(files_.Positions));
  ASSERT_EQ(stored.Positions.Entries().size(), 2u);
  EXPECT_EQ(stored.Positions.Entries()[0], (app::LeftPosition{clip, 40.0}));
  EXPECT_EQ(stored.Positions.Entries()[1].File, "/elsewhere/other.avi");

  // Played to its end (the player's exit at 120 s): forgotten.
  Play(FakePlayer("120.00"), clip);
  ASSERT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == "00:02:00,000"; }));
  form_->MPlayerControl1->SetVolume(1);
  ASSERT_TRUE(WaitUntil([&] { return !form_->MPlayerControl1->IsRunning(); }));
  stored = app::ReadPositions(ReadFile(files_.Positions));
  ASSERT_EQ(stored.Positions.Entries().size(), 1u);
  EXPECT_EQ(stored.Positions.Entries()[0].File, "/elsewhere/other.avi");
}

TEST_F(SessionMemoryTest, ClosingWhilePlayingRemembersThePlaceAndTheFileGoesIntoTheRecentFiles) {
  const std::string clip = dir_.File("close while playing.avi");
  WriteFile(clip, "");
  Remember();
  form_->Show();
  Play(FakePlayer("61.25"), clip);
  ASSERT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == "00:01:01,250"; }));
  form_->Close();
  const app::PositionsReading stored = app::ReadPositions(ReadFile(files_.Positions));
  ASSERT_EQ(stored.Positions.Entries().size(), 1u);
  EXPECT_EQ(stored.Positions.Entries()[0], (app::LeftPosition{clip, 61.25}));

  gchar* uri = g_filename_to_uri(clip.c_str(), nullptr, nullptr);
  EXPECT_TRUE(gtk_recent_manager_has_item(gtk_recent_manager_get_default(), uri));
  g_free(uri);
}

}  // namespace
