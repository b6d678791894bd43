// Which ends of the player are failures and what the window then says: MPlayer's reason picked out of
// its recorded output, the plain sentence for the known cases, a run that plays nothing told apart
// from one that plays, what a file is on disk, and the text of the failures of a list.
#include "app/logic/playback_failure.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/logic/silent_playback.h"
#include "app/storage/file_on_disk.h"
#include "player/output_lines.h"
#include "player/player_end.h"
#include "tests/support/file_read.h"

namespace {

using app::FileOnDisk;
using app::SilentRun;
using player::EndReasonWatch;
using player::TPlayerEnd;

// Both streams of a recorded run, in the order of the control's tick: standard output, the start of
// playback when it was there, standard error.
struct Recorded {
  std::vector<std::string> Out, Err;
  bool Began = false;
};

Recorded Read(const std::string& transcript) {
  const std::string base = std::string(VIDMORA_END_DATA) + "/" + transcript;
  Recorded run;
  run.Out = player::CutLines(testsupport::ReadFile(base + ".stdout.raw"));
  run.Err = player::CutLines(testsupport::ReadFile(base + ".stderr.raw"));
  EXPECT_FALSE(run.Out.empty()) << transcript;
  run.Began = std::find(run.Out.begin(), run.Out.end(), "Starting playback...") != run.Out.end();
  return run;
}

std::string ReasonOf(const std::string& transcript) {
  const Recorded run = Read(transcript);
  EndReasonWatch watch;
  watch.Take(run.Out);
  if (run.Began) watch.PlaybackBegan();
  watch.Take(run.Err);
  return watch.Reason();
}

// The end of a recorded run that ended by itself with `exitStatus`.
TPlayerEnd EndOf(const std::string& transcript, int exitStatus) {
  return TPlayerEnd{false, Read(transcript).Began, exitStatus, ReasonOf(transcript)};
}

TEST(EndReason, IsMPlayersOwnLineFromItsRecordedOutput) {
  struct Case {
    const char* Transcript;
    std::string Reason;
  };
  const std::string broken = "MOV: missing header (moov/cmov) chunk! Maybe broken file...";
  const std::vector<Case> cases = {
      {"notmedia_pulse", "LAVF_header: av_open_input_stream() failed"},
      {"missing_file_pulse", "File not found: '/home/viewer/Videos/samples/does-not-exist.avi'"},
      {"badwid_pulse", "MPlayer interrupted by signal 11 in module: decode_video"},
      {"audio_mp3_default", "Could not open/initialize audio device -> no sound."},
      {"eof_clip5_pulse", ""},
      // No sound output, yet the clip played: that explains no end.
      {"main_avi_default", ""},
      // An MP4 cut before its index: MPlayer's own line outranks libavformat's, which comes first.
      {"truncated_h264_mp4_default", broken},
      // The same with MPEG-4 pictures: taken for DV and "played", and the broken file stays the reason.
      {"truncated_mpeg4_mp4_default", broken},
      // MPlayer says nothing about an empty file or a folder, nor about pictures it cannot decode.
      {"empty_default", ""},
      {"folder_default", ""},
      {"garbled_avi_default", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReasonOf(c.Transcript), c.Reason) << c.Transcript;
}

TEST(EndReason, ACrashOutranksEarlierLinesAndTheFirstOfEqualRankStays) {
  EndReasonWatch watch;
  watch.Take({"Could not open/initialize audio device -> no sound.", "Failed to open LIRC support."});
  EXPECT_EQ(watch.Reason(), "Could not open/initialize audio device -> no sound.");
  watch.Take({"File not found: 'a.avi'", "Failed to recognize file format.", "Failed to open a.avi."});
  EXPECT_EQ(watch.Reason(), "File not found: 'a.avi'");
  watch.Take({"MPlayer interrupted by signal 15 in module: sleep", "MPlayer interrupted by signal 11 in module: x"});
  EXPECT_EQ(watch.Reason(), "MPlayer interrupted by signal 15 in module: sleep");
  watch.Take({"Could not open/initialize audio device -> no sound."});
  EXPECT_EQ(watch.Reason(), "MPlayer interrupted by signal 15 in module: sleep");
  watch.Clear();
  EXPECT_EQ(watch.Reason(), "");
  // Once playback began, only a crash or a broken file explains an end.
  watch.Take({"Could not open/initialize audio device -> no sound."});
  watch.PlaybackBegan();
  EXPECT_EQ(watch.Reason(), "");
  watch.Take({"File not found: 'a.avi'", "MOV: missing header (moov/cmov) chunk! Maybe broken file..."});
  EXPECT_EQ(watch.Reason(), "MOV: missing header (moov/cmov) chunk! Maybe broken file...");
  watch.Take({"MPlayer interrupted by signal 11 in module: decode_video"});
  EXPECT_EQ(watch.Reason(), "MPlayer interrupted by signal 11 in module: decode_video");
  watch.Clear();
  // Near misses are no reason.
  watch.Take({" File not found: 'a'", "file not found: 'a'", "Failed to recognize file format", "",
              "MOV: missing header (moov/cmov) chunk!"});
  EXPECT_EQ(watch.Reason(), "");
}

// What the window says for each recorded failure, the file as it is on disk beside it.
TEST(PlaybackFailure, KnownCasesOfRecordedRunsArePlainSentences) {
  const std::string file = "/films/a b.avi";
  struct Case {
    const char* Transcript;
    int ExitStatus;
    FileOnDisk File;
    std::optional<std::string> Message;
  };
  const std::vector<Case> cases = {
      {"notmedia_pulse", 0, FileOnDisk::Present,
       "Impossible de lire « /films/a b.avi » : ce n'est pas un fichier audio ou vidéo que MPlayer sait lire."},
      {"missing_file_pulse", 0, FileOnDisk::Missing,
       "Impossible de lire « /films/a b.avi » : le fichier n'existe pas."},
      {"empty_default", 0, FileOnDisk::Empty, "Impossible de lire « /films/a b.avi » : le fichier est vide."},
      {"folder_default", 0, FileOnDisk::Folder,
       "Impossible de lire « /films/a b.avi » : c'est un dossier, pas un fichier."},
      {"truncated_h264_mp4_default", 0, FileOnDisk::Present,
       "Impossible de lire « /films/a b.avi » : le fichier est tronqué ou endommagé."},
      // Ended by itself after a "playback" of something else than the file.
      {"truncated_mpeg4_mp4_default", 0, FileOnDisk::Present,
       "Impossible de lire « /films/a b.avi » : le fichier est tronqué ou endommagé."},
      {"audio_mp3_default", 0, FileOnDisk::Present,
       "Impossible de lire « /films/a b.avi » : le fichier n'a que du son, et aucune sortie son n'a pu être "
       "ouverte."},
      // MPlayer caught its own crash and ended with code 1.
      {"badwid_pulse", 1 << 8, FileOnDisk::Present,
       "Lecture de « /films/a b.avi » interrompue : MPlayer a planté (signal 11)."},
      {"eof_clip5_pulse", 0, FileOnDisk::Present, std::nullopt},
      {"main_avi_default", 0, FileOnDisk::Present, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto failure =
        app::DescribePlaybackFailure(file, EndOf(c.Transcript, c.ExitStatus), {c.File, SilentRun::No, ""});
    EXPECT_EQ(failure ? std::optional(failure->Message()) : std::nullopt, c.Message) << c.Transcript;
  }
}

TEST(PlaybackFailure, NamesTheFileAndGivesTheReasonOnlyForAFailedEnd) {
  const std::string file = "/films/a b.avi";
  struct Case {
    const char* Name;
    TPlayerEnd End;
    FileOnDisk File;
    std::optional<std::string> Message;
  };
  const std::vector<Case> cases = {
      {"stopped by the user, even before playback",
       {true, false, 9, "File not found: 'x'"},
       FileOnDisk::Missing,
       std::nullopt},
      {"played to its end", {false, true, 0, ""}, FileOnDisk::Present, std::nullopt},
      {"played, exit line seen before the process ended", {false, true, -1, ""}, FileOnDisk::Present, std::nullopt},
      {"played, no sound output all along",
       {false, true, 0, "Could not open/initialize audio device -> no sound."},
       FileOnDisk::Present,
       std::nullopt},
      {"ended before playback, exit line seen first",
       {false, false, -1, "File not found: '/films/a b.avi'"},
       FileOnDisk::Unknown,
       "Impossible de lire « /films/a b.avi » : le fichier n'existe pas."},
      {"killed while playing",
       {false, true, 9, ""},
       FileOnDisk::Present,
       "Lecture de « /films/a b.avi » interrompue : MPlayer a été arrêté par le signal 9 (Killed)."},
      {"killed before playback, an empty file",
       {false, false, 9, ""},
       FileOnDisk::Empty,
       "Impossible de lire « /films/a b.avi » : MPlayer a été arrêté par le signal 9 (Killed)."},
      {"exit code while playing",
       {false, true, 3 * 256, ""},
       FileOnDisk::Present,
       "Lecture de « /films/a b.avi » interrompue : MPlayer s'est terminé avec le code 3."},
      // Lines that have no plain sentence are given as MPlayer wrote them.
      {"an unknown reason",
       {false, false, 0, "Cannot open file 'x': Permission denied"},
       FileOnDisk::Present,
       "Impossible de lire « /films/a b.avi » : Cannot open file 'x': Permission denied"},
      {"a crash line without a number",
       {false, true, 256, "MPlayer interrupted by signal x"},
       FileOnDisk::Present,
       "Lecture de « /films/a b.avi » interrompue : MPlayer interrupted by signal x"},
      {"ended before playback, nothing said",
       {false, false, 0, ""},
       FileOnDisk::Present,
       "Impossible de lire « /films/a b.avi » : MPlayer n'a pas pu le lire et n'a pas dit pourquoi."},
      {"ended before playback, nothing said, the file gone since",
       {false, false, 0, ""},
       FileOnDisk::Missing,
       "Impossible de lire « /films/a b.avi » : le fichier n'existe pas."},
  };
  for (const Case& c : cases) {
    const auto failure = app::DescribePlaybackFailure(file, c.End, {c.File, SilentRun::No, ""});
    EXPECT_EQ(failure ? std::optional(failure->Message()) : std::nullopt, c.Message) << c.Name;
  }
}

TEST(PlaybackFailure, StandardErrorAddsMPlayersWordsWhenTheMessageDoesNotGiveThem) {
  const auto plain =
      app::DescribePlaybackFailure("a.avi", {false, false, 0, "LAVF_header: av_open_input_stream() failed"});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->StandardErrorLine(),
            "Impossible de lire « a.avi » : ce n'est pas un fichier audio ou vidéo que MPlayer sait lire. (MPlayer : "
            "LAVF_header: av_open_input_stream() failed)");
  const auto raw = app::DescribePlaybackFailure("a.avi", {false, false, 0, "Cannot open file 'a.avi'"});
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->StandardErrorLine(), raw->Message());
  const auto killed = app::DescribePlaybackFailure("a.avi", {false, true, 9, ""});
  ASSERT_TRUE(killed);
  EXPECT_EQ(killed->StandardErrorLine(), killed->Message());
}

// A run the window stopped because it played nothing is a failure, though the user's stop made it end.
TEST(PlaybackFailure, ARunThatPlaysNothingIsTold) {
  const TPlayerEnd stopped{true, true, -1, ""};
  const auto damaged = app::DescribePlaybackFailure(
      "a.mp4", stopped, {FileOnDisk::Present, SilentRun::Damaged, "MOV: missing header (moov/cmov) chunk!"});
  ASSERT_TRUE(damaged);
  EXPECT_EQ(damaged->Message(), "Impossible de lire « a.mp4 » : le fichier est tronqué ou endommagé.");
  EXPECT_EQ(damaged->PlayerWords, "MOV: missing header (moov/cmov) chunk!");
  const auto nothing = app::DescribePlaybackFailure(
      "a.avi", stopped, {FileOnDisk::Present, SilentRun::NothingShownOrHeard, "Error while decoding frame! (-1)"});
  ASSERT_TRUE(nothing);
  EXPECT_EQ(nothing->Message(),
            "Impossible de lire « a.avi » : MPlayer n'en montre aucune image et n'en fait entendre aucun son : le "
            "fichier est sans doute endommagé.");
  EXPECT_TRUE(nothing->StandardErrorLine().ends_with(" (MPlayer : Error while decoding frame! (-1))"));
}

// The recorded runs fed to the watch as the window feeds it: output, start, errors, then polls.
TEST(SilentPlayback, TellsARunThatPlaysNothingFromOneThatPlays) {
  struct Case {
    const char* Transcript;
    SilentRun Verdict;
    std::string Words;
  };
  const std::vector<Case> cases = {
      {"truncated_mpeg4_mp4_default", SilentRun::Damaged,
       "MOV: missing header (moov/cmov) chunk! Maybe broken file..."},
      {"garbled_avi_default", SilentRun::NothingShownOrHeard, "Error while decoding frame! (-1094995529)"},
      // A picture was shown: no sound is no failure.
      {"main_avi_default", SilentRun::No, ""},
      {"eof_clip5_pulse", SilentRun::No, ""},
      // Never began: the end itself tells the failure.
      {"truncated_h264_mp4_default", SilentRun::No, ""},
      {"audio_mp3_default", SilentRun::No, ""},
  };
  for (const Case& c : cases) {
    const Recorded run = Read(c.Transcript);
    app::SilentPlaybackWatch watch;
    watch.RunStarting();
    watch.Take(run.Out);
    if (run.Began) watch.PlaybackStarted();
    watch.Take(run.Err);
    for (int poll = 0; poll < app::SilentPlaybackWatch::kQuietPolls; ++poll) {
      if (c.Verdict == SilentRun::NothingShownOrHeard) {
        EXPECT_EQ(watch.Verdict(), SilentRun::No) << c.Transcript;
      }
      watch.Polled(false);
    }
    EXPECT_EQ(watch.Verdict(), c.Verdict) << c.Transcript;
    EXPECT_EQ(watch.Words(), c.Words) << c.Transcript;
  }
}

TEST(SilentPlayback, PausedPollsDoNotCountAndANewRunForgets) {
  const Recorded garbled = Read("garbled_avi_default");
  app::SilentPlaybackWatch watch;
  watch.Take(garbled.Out);
  watch.PlaybackStarted();
  for (int poll = 0; poll < 3 * app::SilentPlaybackWatch::kQuietPolls; ++poll) watch.Polled(true);
  EXPECT_EQ(watch.Verdict(), SilentRun::No);
  for (int poll = 0; poll < app::SilentPlaybackWatch::kQuietPolls; ++poll) watch.Polled(false);
  EXPECT_EQ(watch.Verdict(), SilentRun::NothingShownOrHeard);
  watch.RunStarting();
  EXPECT_EQ(watch.Verdict(), SilentRun::No);
  // The picture may come after the start: then the quiet polls tell nothing.
  watch.Take(garbled.Out);
  watch.PlaybackStarted();
  watch.Take({"VO: [x11] 320x240 => 320x240 Planar YV12  [fs] [zoom]"});
  for (int poll = 0; poll < 2 * app::SilentPlaybackWatch::kQuietPolls; ++poll) watch.Polled(false);
  EXPECT_EQ(watch.Verdict(), SilentRun::No);
}

TEST(FileOnDisk, FolderEmptyPresentMissing) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vidmora-file-on-disk-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "folder.avi");
  std::ofstream(dir / "empty.avi").close();
  std::ofstream(dir / "clip.avi") << "x";
  EXPECT_EQ(app::LookAtFile((dir / "folder.avi").string()), FileOnDisk::Folder);
  EXPECT_EQ(app::LookAtFile((dir / "empty.avi").string()), FileOnDisk::Empty);
  EXPECT_EQ(app::LookAtFile((dir / "clip.avi").string()), FileOnDisk::Present);
  EXPECT_EQ(app::LookAtFile((dir / "gone.avi").string()), FileOnDisk::Missing);
  EXPECT_EQ(app::LookAtFile((dir / "clip.avi/inside").string()), FileOnDisk::Missing);
  std::filesystem::remove_all(dir);
}

TEST(ListFailures, OneIsItsMessageMoreAreCountedAndTheFirstFewListed) {
  auto failure = [](const std::string& file, bool brokeOff) {
    return app::PlaybackFailure{file, brokeOff, "le fichier est vide.", ""};
  };
  app::ListFailures list;
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.Text(), "");
  list.Add(failure("/m/1.avi", false));
  EXPECT_EQ(list.Text(), "Impossible de lire « /m/1.avi » : le fichier est vide.");
  list.Add(failure("/m/2.avi", true));
  EXPECT_EQ(list.Text(),
            "2 fichiers n'ont pas pu être lus :\n« /m/1.avi » : le fichier est vide.\n"
            "« /m/2.avi » (lecture interrompue) : le fichier est vide.");
  for (int i = 3; i <= 6; ++i) list.Add(failure("/m/" + std::to_string(i) + ".avi", false));
  EXPECT_TRUE(list.Text().ends_with("\n« /m/5.avi » : le fichier est vide.\n… et 1 autre")) << list.Text();
  for (int i = 7; i <= 1000; ++i) list.Add(failure("/m/" + std::to_string(i) + ".avi", false));
  EXPECT_EQ(list.Count(), 1000u);
  EXPECT_TRUE(list.Text().starts_with("1000 fichiers n'ont pas pu être lus :\n« /m/1.avi »"));
  EXPECT_TRUE(list.Text().ends_with("\n« /m/5.avi » : le fichier est vide.\n… et 995 autres")) << list.Text();
  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.Text(), "");
}

}  // namespace
