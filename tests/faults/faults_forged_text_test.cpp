// Text taken from a file reaches MPlayer's output as it is, line ends included: tags and names that hold
// MPlayer's own lines ("ID_EXIT=EOF", "ANS_pause=yes", "ANS_volume=0", "Starting playback..."), played by
// the real MPlayer from the main window. The file plays as any other: the position moves on, the volume
// shown is the one MPlayer plays at, Space pauses and resumes, the file plays to its end by itself, no
// failure is told, and the window goes on.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "app/window/volume_control.h"
#include "player/numbers.h"
#include "tests/app/window_input.h"
#include "tests/faults/faults_support.h"
#include "tests/player/gtk2/player_view_fixture.h"

namespace faults {
namespace {

using surfacetest::ChildProcesses;
using testsupport::TempDir;
using testsupport::WaitUntil;
using windowinput::Press;

struct ForgedCase {
  const char* Test;
  bool InName;           // the forged lines are in the folder and file names, not in the tags
  const char* ExitLine;  // as MPlayer prints the forged exit line
};

std::string PrintName(const testing::TestParamInfo<ForgedCase>& info) { return info.param.Test; }
void PrintTo(const ForgedCase& c, std::ostream* out) { *out << c.Test; }

class TextFromTheFile : public WindowTest, public testing::WithParamInterface<ForgedCase> {
 protected:
  // Asks MPlayer by hand: no query of the control's waits for this answer, so it is passed on as text.
  std::string AskMPlayer(const std::string& property) {
    const std::size_t from = Feedback.size();
    Control->SendPlayerCommand("get_property " + property);
    const std::string prefix = "ANS_" + property + "=";
    std::string answer;
    EXPECT_TRUE(WaitUntil([&] {
      const auto found = std::find_if(Feedback.begin() + static_cast<std::ptrdiff_t>(from), Feedback.end(),
                                      [&](const std::string& line) { return line.starts_with(prefix); });
      if (found == Feedback.end()) return false;
      answer = found->substr(prefix.size());
      return true;
    })) << "MPlayer did not answer for "
        << property;
    return answer;
  }
};

TEST_P(TextFromTheFile, PlaysToItsEndAsAnyFile) {
  std::string file = std::string(VIDMORA_CLIPS) + "/tags6.avi";
  TempDir media;
  if (GetParam().InName) {
    const std::string folder = media.File("odd\nStarting playback...\nANS_volume=0");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    file = folder + "/clip\nANS_pause=yes\nID_EXIT=EOF.avi";
    std::filesystem::copy_file(std::string(VIDMORA_CLIPS) + "/clip6.avi", file);
  }
  // A sound output that answers for its volume, as a desktop's does.
  Control->SetStartArguments(Control->StartArguments() + " -ao null");
  float lastPosition = 0.0f;
  Watch->Polls = [&](float position) { lastPosition = position; };

  const pid_t pid = Open(file);
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays > 0 || Stops > 0; }));
  ASSERT_EQ(Plays, 1);
  EXPECT_NEAR(Control->Duration(), 6.0f, 0.2f);
  EXPECT_EQ(Form->Caption(), file);
  EXPECT_TRUE(std::find(Feedback.begin(), Feedback.end(), GetParam().ExitLine) != Feedback.end())
      << "MPlayer printed the forged lines, passed on as text";

  ASSERT_TRUE(WaitUntil([&] { return lastPosition > 0.5f; })) << "the position does not move on";
  const std::string volume = AskMPlayer("volume");
  EXPECT_EQ(player::ReadVolume(volume), Control->Volume()) << "MPlayer plays at " << volume;
  EXPECT_NE(Control->Volume(), 0);
  EXPECT_EQ(Form->Volume().Scale()->DisplayedText(), std::to_string(Control->Volume()));

  Press(*Form, GDK_space);
  EXPECT_TRUE(Control->Paused());
  EXPECT_EQ(AskMPlayer("pause"), "yes") << "Space did not pause";
  Press(*Form, GDK_space);
  EXPECT_FALSE(Control->Paused());
  EXPECT_EQ(AskMPlayer("pause"), "no") << "Space did not resume";

  ASSERT_TRUE(WaitUntil([&] { return Stops > 0; }, 30s)) << "the file did not end";
  EXPECT_EQ(Plays, 1);
  EXPECT_EQ(Stops, 1);
  EXPECT_GE(lastPosition, 5.0f) << "the file did not play to its end";
  const player::TPlayerEnd& end = Control->LastEnd();
  EXPECT_FALSE(end.Requested);
  EXPECT_TRUE(end.PlaybackBegan);
  EXPECT_EQ(end.ExitStatus, 0);
  EXPECT_FALSE(Form->FailureBar->Visible()) << Form->FailureBar->Text();
  EXPECT_EQ(Form->Caption(), app::kProductCaption);
  EXPECT_TRUE(WaitUntil([&] { return Collected(pid); }));
  EXPECT_TRUE(ChildProcesses().empty());
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Faults, TextFromTheFile,
                         testing::Values(ForgedCase{"Tags", false, "ID_EXIT=EOF"},
                                         ForgedCase{"FolderAndFileName", true, "ID_EXIT=EOF.avi"}),
                         PrintName);

}  // namespace
}  // namespace faults
