// The main window remembering through its stored files, on a real display with a fake player: the
// settings applied before the window shows, a fresh home changing nothing, a bad file said and kept
// aside, a file started where it was left with the position shown at once, forgotten at its end, and
// every file played in the recent files.
#include "app/window/session_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/logic/resume_positions.h"
#include "app/window/everyday_controls.h"
#include "app/window/main_form.h"
#include "app/window/player_features.h"
#include "app/window/stream_controls.h"
#include "app/window/volume_control.h"
#include "tests/app/playback_watch.h"
#include "tests/app/window_fixture.h"
#include "tests/fakes/fake_player.h"
#include "tests/support/gtk_test_support.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/text.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WaitUntil;

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Stands by while a test reads stored files that are named pipes: past a generous limit it opens their
// write ends, again and again, so that a reader waiting for a writer goes on and the test fails on
// Fired() instead of hanging.
class PipeWatchdog {
 public:
  explicit PipeWatchdog(std::vector<std::string> pipes) : pipes_(std::move(pipes)), thread_([this] { Watch(); }) {}
  ~PipeWatchdog() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  PipeWatchdog(const PipeWatchdog&) = delete;
  PipeWatchdog& operator=(const PipeWatchdog&) = delete;
  bool Fired() const { return fired_; }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, fired_ ? std::chrono::seconds(1) : std::chrono::seconds(30), [&] { return done_; })) {
      fired_ = true;
      for (const std::string& pipe : pipes_) {
        const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) close(fd);
      }
    }
  }

  std::vector<std::string> pipes_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;  // last: it starts once the rest is made
};

// The kind and identity of what a name leads to, the name itself when it is a link.
struct Entry {
  ino_t Inode = 0;
  mode_t Mode = 0;
  off_t Size = 0;
  bool operator==(const Entry&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "inode " << e.Inode << ", mode " << std::oct << e.Mode << std::dec << ", " << e.Size << " bytes";
}
Entry EntryAt(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return {};
  return {st.st_ino, st.st_mode, st.st_size};
}

// How many lines of `text` begin with `prefix`.
int LinesStartingWith(const std::string& text, const std::string& prefix) {
  const auto lines = testsupport::SplitLines(text);
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

class SessionMemoryTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.emplace();
    form_ = &window_->Form();
    files_ = {dir_.File("config/vidmora/settings.conf"), dir_.File("state/vidmora/positions.conf")};
    mkdir(dir_.File("config").c_str(), 0700);
    mkdir(dir_.File("config/vidmora").c_str(), 0700);
    mkdir(dir_.File("state").c_str(), 0700);
    mkdir(dir_.File("state/vidmora").c_str(), 0700);
    // The recent files' folder of the build (see memory.cmake), as a desktop session has it.
    ASSERT_EQ(g_mkdir_with_parents(g_get_user_data_dir(), 0700), 0);
  }
  void TearDown() override {
    memory_.reset();
    window_.reset();
  }

  void Remember() { memory_.emplace(*form_, files_); }

  // A fake MPlayer for a file of 125.5 s that answers time queries with `seconds`, and ends as at
  // the end of the file when its volume is set. It lasts as long as the test.
  const std::string& PlayerAt(const std::string& seconds) {
    return fakes_
        .emplace_back(std::vector<std::string>{"--print", "ID_LENGTH=125.50", "--print", "Starting playback...",
                                               "--reply", "get_time_pos", "ANS_TIME_POSITION=" + seconds, "--reply",
                                               "volume 1 1", "ID_EXIT=EOF"})
        .Path();
  }

  void Play(const std::string& player, const std::string& file) {
    form_->MPlayerControl1->SetPlayerPath(player);
    form_->MPlayerControl1->SetFilename(file);
    form_->MPlayerControl1->Play();
  }

  TempDir dir_;
  std::list<fakes::FakePlayer> fakes_;
  app::MemoryFiles files_;
  std::optional<testsupport::WindowUnderTest> window_;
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
// The languages stored go back to the stream controls at start, and what they hold at the close is stored.
TEST_F(SessionMemoryTest, TheRememberedLanguagesComeBackAndAreKept) {
  WriteFile(files_.Settings, "[Tracks]\nAudio=eng\nSubtitles=none\n");
  Remember();
  EXPECT_EQ(form_->Streams().Preferences(), (app::TrackPreferences{"eng", "none"}));
  form_->Streams().SetPreferences({"fra", "fre"});
  form_->Show();
  ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(form_->Handle()); }));
  form_->Close();
  const std::string stored = ReadFile(files_.Settings);
  EXPECT_NE(stored.find("[Tracks]\nAudio=fra\nSubtitles=fre\n"), std::string::npos) << stored;
}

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
  Play(PlayerAt("40.00"), clip);
  ASSERT_TRUE(WaitUntil([&] { return shown_on_play.has_value(); }));
  EXPECT_EQ(*shown_on_play, "00:00:30,000");
  EXPECT_EQ(form_->TrackBarVideo->Position(), 30);
  // Said in the notice bar, with a button back to the beginning.
  const toolkit::TMessageBar& notice = *form_->Features().NoticeBar();
  EXPECT_TRUE(notice.Visible());
  EXPECT_EQ(notice.Text(), "Reprise à 00:00:30");
  EXPECT_EQ(notice.ActionCaption(), "Depuis le début");
  ASSERT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == "00:00:40,000"; }));

  // Stopped at 40 s: remembered there, first.
  form_->MPlayerControl1->Stop();
  app::PositionsReading stored = app::ReadPositions(ReadFile(files_.Positions));
  ASSERT_EQ(stored.Positions.Entries().size(), 2u);
  EXPECT_EQ(stored.Positions.Entries()[0], (app::LeftPosition{clip, 40.0}));
  EXPECT_EQ(stored.Positions.Entries()[1].File, "/elsewhere/other.avi");

  // Played to its end (the player's exit at 120 s): forgotten.
  Play(PlayerAt("120.00"), clip);
  ASSERT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == "00:02:00,000"; }));
  form_->MPlayerControl1->SetVolume(1);
  // The player's own end, and the stop that the next poll makes of it.
  ASSERT_TRUE(WaitUntil([&] { return form_->MPlayerControl1->PlayerProcess() == nullptr; }));
  stored = app::ReadPositions(ReadFile(files_.Positions));
  ASSERT_EQ(stored.Positions.Entries().size(), 1u);
  EXPECT_EQ(stored.Positions.Entries()[0].File, "/elsewhere/other.avi");
}

TEST_F(SessionMemoryTest, ClosingWhilePlayingRemembersThePlaceAndTheFileGoesIntoTheRecentFiles) {
  const std::string clip = dir_.File("close while playing.avi");
  WriteFile(clip, "");
  Remember();
  form_->Show();
  Play(PlayerAt("61.25"), clip);
  ASSERT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == "00:01:01,250"; }));
  form_->Close();
  const app::PositionsReading stored = app::ReadPositions(ReadFile(files_.Positions));
  ASSERT_EQ(stored.Positions.Entries().size(), 1u);
  EXPECT_EQ(stored.Positions.Entries()[0], (app::LeftPosition{clip, 61.25}));

  gchar* uri = g_filename_to_uri(clip.c_str(), nullptr, nullptr);
  EXPECT_TRUE(gtk_recent_manager_has_item(gtk_recent_manager_get_default(), uri));
  g_free(uri);
}

// What may stand where a stored file should be and cannot be read as one.
struct UnusableCase {
  const char* Name;
  std::function<void(const std::string& path)> Make;
  const char* Problem;  // as the warning names it
};
std::string PrintName(const testing::TestParamInfo<UnusableCase>& info) { return info.param.Name; }
void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.Name; }

class UnusableStoredFile : public SessionMemoryTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableStoredFile, IsSaidOnceKeptAsideAndTheWindowComesUpAndRemembers) {
  const UnusableCase& c = GetParam();
  c.Make(files_.Settings);
  c.Make(files_.Positions);
  const Entry settings_before = EntryAt(files_.Settings);
  const Entry positions_before = EntryAt(files_.Positions);
  const std::string clip = dir_.File("clip.avi");
  WriteFile(clip, "");
  testsupport::StderrCapture errors;
  PipeWatchdog watchdog({files_.Settings, files_.Positions});
  Remember();
  form_->Show();
  ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(form_->Handle()); }));
  EXPECT_EQ(form_->Width(), 600);
  EXPECT_EQ(form_->MPlayerControl1->Volume(), 150);

  // A file played and stopped is remembered; the window goes on to the next.
  Play(PlayerAt("40.00"), clip);
  ASSERT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == "00:00:40,000"; }));
  form_->MPlayerControl1->Stop();
  Play(PlayerAt("61.25"), clip);
  ASSERT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == "00:01:01,250"; }));
  form_->Close();
  EXPECT_FALSE(watchdog.Fired()) << "reading a stored file waited for a writer";

  const std::string said = errors.Text();
  EXPECT_EQ(LinesStartingWith(said, "vidmora: " + files_.Settings + ": " + c.Problem + "; "), 1) << said;
  EXPECT_EQ(LinesStartingWith(said, "vidmora: " + files_.Positions + ": " + c.Problem + "; "), 1) << said;
  EXPECT_EQ(LinesStartingWith(said, "vidmora: "), 2) << said;
  // Both kept aside as they were, and new files in their place.
  EXPECT_EQ(EntryAt(files_.Settings + ".bad"), settings_before);
  EXPECT_EQ(EntryAt(files_.Positions + ".bad"), positions_before);
  const app::PositionsReading positions = app::ReadPositions(ReadFile(files_.Positions));
  EXPECT_TRUE(positions.Problems.empty()) << app::JoinProblems(positions.Problems);
  EXPECT_EQ(positions.Positions.Entries(), (std::vector<app::LeftPosition>{{clip, 61.25}}));
  const app::SettingsReading settings = app::ReadSettings(ReadFile(files_.Settings), {{0, 0, 1280, 1024}}, 2);
  EXPECT_TRUE(settings.Problems.empty()) << app::JoinProblems(settings.Problems);
  EXPECT_EQ(settings.Values.Volume, 150);
}

INSTANTIATE_TEST_SUITE_P(
    Memory, UnusableStoredFile,
    testing::Values(UnusableCase{"NamedPipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                                 "is a named pipe, not a file"},
                    UnusableCase{"LinkToDevZero",
                                 [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
                                 "is a device, not a file"},
                    // A million entries' worth (68 MB); only the size is looked at before the file is refused.
                    UnusableCase{"HugeFile",
                                 [](const std::string& p) {
                                   WriteFile(p, "[1]\nFile=file:///m/a.avi\nPosition=12.5\n");
                                   ASSERT_EQ(truncate(p.c_str(), 68 * 1024 * 1024), 0);
                                 },
                                 "larger than 1 MiB"}),
    PrintName);

TEST_F(SessionMemoryTest, APositionsFileTurnedIntoAPipeMidSessionIsSaidOnceAndNothingIsLost) {
  app::ResumePositions left;
  left.Remember("/elsewhere/other.avi", 50.0);
  WriteFile(files_.Positions, app::PositionsText(left));
  const std::string clip = dir_.File("clip.avi");
  WriteFile(clip, "");
  testsupport::StderrCapture errors;
  PipeWatchdog watchdog({files_.Positions});
  Remember();
  form_->Show();
  Play(PlayerAt("40.00"), clip);
  ASSERT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == "00:00:40,000"; }));
  ASSERT_EQ(unlink(files_.Positions.c_str()), 0);
  ASSERT_EQ(mkfifo(files_.Positions.c_str(), 0600), 0);
  const Entry pipe = EntryAt(files_.Positions);

  // The stop notes where the file was left without waiting on the pipe, and the next file plays.
  form_->MPlayerControl1->Stop();
  Play(PlayerAt("61.25"), clip);
  ASSERT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == "00:01:01,250"; }));
  EXPECT_FALSE(watchdog.Fired()) << "reading the positions file waited for a writer";
  EXPECT_EQ(EntryAt(files_.Positions + ".bad"), pipe);
  app::PositionsReading stored = app::ReadPositions(ReadFile(files_.Positions));
  EXPECT_EQ(stored.Positions.Entries(), (std::vector<app::LeftPosition>{{clip, 40.0}, {"/elsewhere/other.avi", 50.0}}));

  // Another instance saves meanwhile: what it saved is taken in at the next stop.
  app::ResumePositions theirs = stored.Positions;
  theirs.Remember("/elsewhere/theirs.avi", 70.0);
  app::StoredKeyFile(files_.Positions).Save(app::PositionsText(theirs));
  form_->MPlayerControl1->Stop();
  stored = app::ReadPositions(ReadFile(files_.Positions));
  EXPECT_EQ(
      stored.Positions.Entries(),
      (std::vector<app::LeftPosition>{{clip, 61.25}, {"/elsewhere/theirs.avi", 70.0}, {"/elsewhere/other.avi", 50.0}}));
  form_->Close();
  const std::string said = errors.Text();
  EXPECT_EQ(LinesStartingWith(said, "vidmora: " + files_.Positions + ": is a named pipe, not a file; "), 1) << said;
  EXPECT_EQ(LinesStartingWith(said, "vidmora: "), 1) << said;
}

}  // namespace
