// The program itself remembering: two instances closed together leave one whole settings file, the
// next start takes the window's place from it, and a place off every screen is dropped with the window
// where it starts on a fresh home.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "app/logic/settings.h"
#include "tests/app/e2e_session.h"

namespace {

using e2e::Session;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WaitUntil;

// The XDG folders of the programs started while it lives (they inherit this process's environment).
class PrivateXdgFolders {
 public:
  PrivateXdgFolders() {
    setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
    setenv("XDG_STATE_HOME", dir_.File("state").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
  }
  ~PrivateXdgFolders() {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_STATE_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  std::string Settings() const { return dir_.File("config/vidmora/settings.conf"); }
  std::string KeptList() const { return dir_.File("state/vidmora/list.m3u8"); }

 private:
  TempDir dir_;
};

// Where the window's client area lies on the screen, and its size.
std::tuple<int, int, int, int> Place(const Session& session) {
  const e2e::Rect& r = session.Window().Client;
  return {r.X, r.Y, r.W, r.H};
}

bool EndedWithZero(e2e::StartedProgram& program) {
  return WaitUntil([&] { return program.Ended(); }) && WIFEXITED(program.WaitStatus()) &&
         WEXITSTATUS(program.WaitStatus()) == 0;
}

TEST(RememberingProgram, TwoInstancesClosedTogetherLeaveOneWholeFileWhichTheNextStartUses) {
  PrivateXdgFolders xdg;
  {
    Session first(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP);
    Session second(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP);
    ASSERT_TRUE(first.FindWindow());
    ASSERT_TRUE(second.FindWindow());
    e2e::RequestClose(first.Xid());
    e2e::RequestClose(second.Xid());
    EXPECT_TRUE(EndedWithZero(first.Program()));
    EXPECT_TRUE(EndedWithZero(second.Program()));
  }
  const app::SettingsReading stored = app::ReadSettings(ReadFile(xdg.Settings()), {{0, 0, 1280, 1024}}, 2);
  EXPECT_TRUE(stored.Problems.empty()) << app::JoinProblems(stored.Problems);
  ASSERT_TRUE(stored.Values.Place);
  EXPECT_EQ(stored.Values.Volume, 150);

  // Moved and resized in the file: the next start shows the window there.
  std::ofstream(xdg.Settings()) << "[Window]\nLeft=100\nTop=80\nWidth=700\nHeight=420\n";
  {
    Session next(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP);
    ASSERT_TRUE(next.FindWindow());
    EXPECT_EQ(Place(next), std::make_tuple(100, 80, 700, 420));
    EXPECT_TRUE(next.CloseAndWaitForExit());
  }

  // Off every screen: dropped, the window starts where it does on a fresh home, the debug lines are
  // untouched, and the file is kept aside.
  const std::string off_screen = "[Window]\nLeft=5000\nTop=80\nWidth=700\nHeight=420\n";
  std::ofstream(xdg.Settings()) << off_screen;
  {
    Session next(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP);
    ASSERT_TRUE(next.FindWindow());
    EXPECT_EQ(Place(next), std::make_tuple(360, 119, 600, 300));
    EXPECT_TRUE(next.CloseAndWaitForExit());
    const auto lines = next.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(e2e::StartsWith(lines[0], "TWSMPlayerControl.CreateHandle ")) << lines[0];
  }
  EXPECT_EQ(ReadFile(xdg.Settings() + ".bad"), off_screen);
}

// The list of the window closed last comes back at a start without files, not playing: Play plays it.
TEST(RememberingProgram, TheListOfTheLastWindowComesBackAndPlaysOnlyWhenAskedTo) {
  PrivateXdgFolders xdg;
  {
    Session first(VIDMORA_PROGRAM, "", {VIDMORA_E2E_CLIP});
    ASSERT_TRUE(first.FindWindow(VIDMORA_E2E_CLIP));
    EXPECT_TRUE(first.CloseAndWaitForExit());
  }
  // The file, which was current, with the length MPlayer gave it.
  const std::string kept = ReadFile(xdg.KeptList());
  EXPECT_TRUE(kept.starts_with("#EXTM3U\n#X-VIDMORA-CURRENT:0\n#EXTINF:")) << kept;
  EXPECT_TRUE(kept.ends_with(std::string(",\n") + VIDMORA_E2E_CLIP + "\n")) << kept;
  EXPECT_GT(std::atoi(kept.c_str() + kept.find("#EXTINF:") + 8), 0) << kept;
  Session next(VIDMORA_PROGRAM);
  ASSERT_TRUE(next.FindWindow());
  EXPECT_EQ(next.MPlayer(), 0);
  ASSERT_TRUE(next.Click(next.Window().Play()));
  EXPECT_TRUE(WaitUntil([&] { return next.Title() == VIDMORA_E2E_CLIP; })) << next.Title();
  EXPECT_TRUE(next.CloseAndWaitForExit());
}

}  // namespace
