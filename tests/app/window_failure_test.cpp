// Failures told in the window, with the real MPlayer: a file it cannot play, and a player that crashes
// or is killed while playing, each show a message above the player view that names the file and says
// why in a plain sentence, written once to standard error too with MPlayer's own words; the user's own
// stops show nothing, and the next file that plays, or the bar's close button, takes the message away.
// Files MPlayer starts to "play" without showing or playing anything are stopped and told too.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/logic/playback_failure.h"
#include "app/logic/silent_playback.h"
#include "tests/faults/faults_support.h"
#include "tests/support/file_read.h"
#include "tests/support/stderr_capture.h"

namespace {

using faults::VideoClip;
using faults::WindowTest;
using testsupport::TempDir;
using testsupport::WaitUntil;

using faults::Media;

struct MediaCase {
  const char* Name;
  Media Kind;
};
void PrintTo(const MediaCase& c, std::ostream* out) { *out << c.Name; }

class UnplayableFile : public WindowTest, public testing::WithParamInterface<MediaCase> {};

TEST_P(UnplayableFile, IsToldAboveThePlayerViewUntilTheNextFilePlays) {
  testsupport::StderrCapture stderrFile;
  TempDir folder;
  const auto [file, reason, why] = faults::PrepareUnplayable(GetParam().Kind, folder, *Control);
  toolkit::TMessageBar* bar = Form->FailureBar;
  EXPECT_FALSE(bar->Visible());
  const int viewHeight = Control->Height();

  ASSERT_NE(Open(file), 0);
  ASSERT_TRUE(WaitUntil([&] { return Stops == 1; }));
  const std::string message = "Impossible de lire « " + file + " » : " + why;
  const std::string errorLine = message + " (MPlayer : " + reason + ")";
  ASSERT_TRUE(bar->Visible());
  // The window points to MPlayer's log after the message; standard error gets the message with
  // MPlayer's own words.
  EXPECT_EQ(bar->Text(), message + "\n" + app::kPlayerLogHint);
  EXPECT_EQ(Form->Caption(), app::kProductCaption);
  // Inside the window, above the player view, which gives it room.
  EXPECT_EQ(bar->Parent(), Form->Panel3);
  EXPECT_EQ(bar->Top(), 1);
  EXPECT_GT(bar->Height(), 10);
  EXPECT_EQ(Control->Top(), 1 + bar->Height());
  EXPECT_EQ(Control->Height(), viewHeight - bar->Height());
  EXPECT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(bar->Handle()); }));
  EXPECT_EQ(stderrFile.Count(errorLine), 1);

  // It stays while nothing else happens, and goes when the next file plays.
  Control->SetStartArguments("-vo x11 -zoom -fs");
  ASSERT_NE(Open(VideoClip()), 0);
  EXPECT_TRUE(bar->Visible()) << "gone before the next file played";
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1; }));
  EXPECT_FALSE(bar->Visible());
  EXPECT_EQ(Control->Top(), 1);
  EXPECT_EQ(Control->Height(), viewHeight);
  EXPECT_EQ(stderrFile.Count(errorLine), 1);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Window, UnplayableFile,
                         testing::Values(MediaCase{"NotMedia", Media::NotMedia}, MediaCase{"Missing", Media::Missing},
                                         MediaCase{"SoundWithoutOutput", Media::SoundWithoutOutput}),
                         [](const testing::TestParamInfo<MediaCase>& test_param) {
                           return std::string(test_param.param.Name);
                         });

struct SignalCase {
  const char* Name;
  int Signal;
  std::string Reason;  // the beginning of the reason given
};
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.Name; }

class PlayerEndsBySignal : public WindowTest, public testing::WithParamInterface<SignalCase> {};

// MPlayer catches a crash (SIGSEGV) and says so itself; SIGKILL leaves it no word, and the window
// says what the end tells. Standard error has the same message, with MPlayer's line when it wrote one.
TEST_P(PlayerEndsBySignal, IsToldWithTheLineNamingTheSignal) {
  testsupport::StderrCapture stderrFile;
  const pid_t pid = Open(VideoClip());
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1; }));
  Control->SetPaused(true);  // the 3 s clip must not end first
  ASSERT_EQ(kill(pid, GetParam().Signal), 0);
  ASSERT_TRUE(WaitUntil([&] { return Stops == 1; }));

  const std::string prefix = "Lecture de « " + VideoClip() + " » interrompue : " + GetParam().Reason;
  ASSERT_TRUE(Form->FailureBar->Visible());
  EXPECT_TRUE(Form->FailureBar->Text().starts_with(prefix)) << Form->FailureBar->Text();
  const std::string shown = Form->FailureBar->Text();
  ASSERT_TRUE(shown.ends_with(std::string("\n") + app::kPlayerLogHint)) << shown;
  EXPECT_EQ(stderrFile.Count(shown.substr(0, shown.rfind('\n')), true), 1);

  // The close button takes it away; the window goes on.
  gtk_info_bar_response(GTK_INFO_BAR(Form->FailureBar->Handle()), GTK_RESPONSE_CLOSE);
  EXPECT_FALSE(Form->FailureBar->Visible());
  EXPECT_EQ(Control->Top(), 1);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Window, PlayerEndsBySignal,
    testing::Values(SignalCase{"Crash", SIGSEGV, "MPlayer a planté (signal 11)."},
                    SignalCase{"Killed", SIGKILL, "MPlayer a été arrêté par le signal 9 (Killed)."}),
    [](const testing::TestParamInfo<SignalCase>& test_param) { return std::string(test_param.param.Name); });

using UserStop = WindowTest;

// Another file opened over a playing one, the same file again, and a clip played to its end: no
// message, and nothing on standard error.
TEST_F(UserStop, AndTheEndOfAFileShowNothing) {
  testsupport::StderrCapture stderrFile;
  ASSERT_NE(Open(VideoClip()), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1; }));
  ASSERT_NE(Open(VideoClip()), 0);
  EXPECT_EQ(Stops, 1);
  EXPECT_FALSE(Form->FailureBar->Visible());
  ASSERT_TRUE(WaitUntil([&] { return Plays == 2; }));
  ASSERT_TRUE(WaitUntil([&] { return Stops == 2; }, std::chrono::seconds(30))) << "the clip did not end";
  EXPECT_FALSE(Form->FailureBar->Visible());
  EXPECT_EQ(Form->FailureBar->Text(), "");
  EXPECT_FALSE(Control->LastEnd().Requested);
  EXPECT_TRUE(Control->LastEnd().PlaybackBegan);
  EXPECT_EQ(stderrFile.Count("Impossible de lire « ", true) + stderrFile.Count("Lecture de « ", true), 0);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace

namespace {

using namespace std::chrono_literals;
using testsupport::Collected;

// A copy of an AVI whose every chunk of picture data is overwritten with bytes of a fixed pseudo-random
// sequence, its headers and index kept: MPlayer reads it as it reads the clip, and decodes nothing.
std::string GarbledCopy(const std::string& avi, const std::string& copy) {
  std::string bytes = testsupport::ReadFile(avi);
  const std::size_t movi = bytes.find("movi");
  const std::size_t index = bytes.rfind("idx1");
  std::uint32_t seed = 12345;
  for (std::size_t at = movi + 4; movi != std::string::npos && at + 8 <= index;) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    const std::size_t size = byte(at + 4) | byte(at + 5) << 8 | byte(at + 6) << 16 | byte(at + 7) << 24;
    for (std::size_t i = at + 8; i < at + 8 + size && i < index; ++i) {
      seed = seed * 1103515245u + 12345u;
      bytes[i] = static_cast<char>(seed >> 16);
    }
    at += 8 + size + (size & 1);
  }
  std::ofstream(copy, std::ios::binary) << bytes;
  return copy;
}

std::string CutShortMp4() { return std::string(VIDMORA_CLIPS) + "/cut.mp4"; }
std::string SoundlessClip() { return std::string(VIDMORA_CLIPS) + "/clip90.avi"; }

using SilentFile = WindowTest;

// An MP4 cut before its index: MPlayer finds it broken, then takes the rest for 0.07 s of DV and says
// it starts playback. The window announces nothing and tells the failure.
TEST_F(SilentFile, AnMp4CutShortIsToldAsDamagedAndNeverAnnounced) {
  testsupport::StderrCapture stderrFile;
  const pid_t pid = Open(CutShortMp4());
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return Stops == 1; }));
  EXPECT_EQ(Plays, 0);
  EXPECT_EQ(Displayed(), Untouched());
  const std::string message = "Impossible de lire « " + CutShortMp4() + " » : le fichier est tronqué ou endommagé.";
  ASSERT_TRUE(Form->FailureBar->Visible());
  EXPECT_EQ(Form->FailureBar->Text(), message + "\n" + app::kPlayerLogHint);
  EXPECT_EQ(stderrFile.Count(message + " (MPlayer : MOV: missing header (moov/cmov) chunk! Maybe broken file...)"), 1);
  EXPECT_TRUE(WaitUntil([&] { return Collected(pid); }));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A file whose pictures are all garbage "plays" on with an empty view: stopped once the polls have
// seen no picture and heard no sound for a while, told, and the list goes on. A clip without sound
// that shows its pictures plays on past that many polls.
TEST_F(SilentFile, NoPictureAndNoSoundIsStoppedToldAndTheListGoesOn) {
  testsupport::StderrCapture stderrFile;
  TempDir folder;
  const std::string garbled = GarbledCopy(SoundlessClip(), folder.File("garbled.avi"));
  std::vector<float> polled;
  Watch->Polls = [&](float position) { polled.push_back(position); };
  Form->Playback().PlayFiles({garbled, SoundlessClip()});

  ASSERT_TRUE(WaitUntil([&] { return Stops == 1; }, 60s)) << "the garbled file was never stopped";
  EXPECT_EQ(Plays, 1) << "the garbled file was announced as playing";
  EXPECT_TRUE(Control->LastEnd().Requested);
  const std::string message = "Impossible de lire « " + garbled +
                              " » : MPlayer n'en montre aucune image et n'en fait entendre aucun son : le fichier "
                              "est sans doute endommagé.";
  EXPECT_EQ(stderrFile.Count(message + " (MPlayer : Error while decoding frame!", true), 1);

  // The next file of the list plays, and the failure stays shown while it does.
  ASSERT_TRUE(WaitUntil([&] { return Plays == 2; }));
  EXPECT_EQ(Control->Filename(), SoundlessClip());
  const std::size_t from = polled.size();
  ASSERT_TRUE(WaitUntil([&] { return polled.size() >= from + 2 * app::SilentPlaybackWatch::kQuietPolls; }, 60s));
  EXPECT_TRUE(Control->IsRunning()) << "a clip without sound was stopped";
  EXPECT_EQ(Stops, 1);
  ASSERT_TRUE(Form->FailureBar->Visible());
  EXPECT_EQ(Form->FailureBar->Text(), message + "\n" + app::kPlayerLogHint);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
