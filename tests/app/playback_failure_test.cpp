// Which ends of the player are failures and what the window then says: MPlayer's reason picked out of
// its recorded output, and the message built from a run's end.
#include "app/logic/playback_failure.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "player/output_lines.h"
#include "player/player_end.h"
#include "tests/support/file_read.h"

namespace {

using player::EndReasonWatch;
using player::TPlayerEnd;

// Both streams of a recorded run, whole, in the order of the control's tick: standard output, the start
// of playback when it was there, standard error.
std::string ReasonOf(const std::string& transcript) {
  EndReasonWatch watch;
  const std::string base = std::string(VIDMORA_END_DATA) + "/" + transcript;
  const std::vector<std::string> out = player::CutLines(testsupport::ReadFile(base + ".stdout.raw"));
  watch.Take(out);
  if (std::find(out.begin(), out.end(), "Starting playback...") != out.end()) watch.PlaybackBegan();
  watch.Take(player::CutLines(testsupport::ReadFile(base + ".stderr.raw")));
  return watch.Reason();
}

TEST(EndReason, IsMPlayersOwnLineFromItsRecordedOutput) {
  struct Case {
    const char* Transcript;
    std::string Reason;
  };
  const std::vector<Case> cases = {
      {"notmedia_pulse", "LAVF_header: av_open_input_stream() failed"},
      {"missing_file_pulse", "File not found: '/home/viewer/Videos/samples/does-not-exist.avi'"},
      {"badwid_pulse", "MPlayer interrupted by signal 11 in module: decode_video"},
      {"audio_mp3_default", "Could not open/initialize audio device -> no sound."},
      {"eof_clip5_pulse", ""},
      // No sound output, yet the clip played: that explains no end.
      {"main_avi_default", ""},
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
  // Once playback began, only a crash explains an end.
  watch.Take({"Could not open/initialize audio device -> no sound."});
  watch.PlaybackBegan();
  EXPECT_EQ(watch.Reason(), "");
  watch.Take({"File not found: 'a.avi'", "MPlayer interrupted by signal 11 in module: decode_video"});
  EXPECT_EQ(watch.Reason(), "MPlayer interrupted by signal 11 in module: decode_video");
  watch.Clear();
  // Near misses are no reason.
  watch.Take({" File not found: 'a'", "file not found: 'a'", "Failed to recognize file format", ""});
  EXPECT_EQ(watch.Reason(), "");
}

TEST(PlaybackFailureMessage, NamesTheFileAndGivesTheReasonOnlyForAFailedEnd) {
  const std::string file = "/films/a b.avi";
  struct Case {
    const char* Name;
    TPlayerEnd End;
    std::optional<std::string> Message;
  };
  const std::vector<Case> cases = {
      {"stopped by the user, even before playback", {true, false, 9, "File not found: 'x'"}, std::nullopt},
      {"played to its end", {false, true, 0, ""}, std::nullopt},
      {"played, exit line seen before the process ended", {false, true, -1, ""}, std::nullopt},
      {"played, no sound output all along",
       {false, true, 0, "Could not open/initialize audio device -> no sound."},
       std::nullopt},
      {"not media",
       {false, false, 0, "LAVF_header: av_open_input_stream() failed"},
       "Impossible de lire « /films/a b.avi » : LAVF_header: av_open_input_stream() failed"},
      {"ended before playback, exit line seen first",
       {false, false, -1, "File not found: '/films/a b.avi'"},
       "Impossible de lire « /films/a b.avi » : File not found: '/films/a b.avi'"},
      {"crashed while playing",
       {false, true, 256, "MPlayer interrupted by signal 11 in module: decode_video"},
       "Lecture de « /films/a b.avi » interrompue : MPlayer interrupted by signal 11 in module: decode_video"},
      {"killed while playing",
       {false, true, 9, ""},
       "Lecture de « /films/a b.avi » interrompue : MPlayer a été arrêté par le signal 9 (Killed)."},
      {"exit code while playing",
       {false, true, 3 * 256, ""},
       "Lecture de « /films/a b.avi » interrompue : MPlayer s'est terminé avec le code 3."},
      {"ended before playback, nothing said",
       {false, false, 0, ""},
       "Impossible de lire « /films/a b.avi » : MPlayer s'est terminé sans commencer la lecture."},
  };
  for (const Case& c : cases) EXPECT_EQ(app::PlaybackFailureMessage(file, c.End), c.Message) << c.Name;
}

}  // namespace
