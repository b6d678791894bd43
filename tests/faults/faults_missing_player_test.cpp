// MPlayer not there when the user opens a file: the error names what was looked for, reaches the
// application's exception handling from the open button, the loop goes on, and once MPlayer is back the
// next file plays.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/faults/faults_support.h"
#include "tests/player/gtk2/player_view_fixture.h"

namespace faults {
namespace {

using surfacetest::ChildProcesses;
using testsupport::TempDir;
using testsupport::WaitUntil;

constexpr const char* kMPlayer = "/usr/bin/mplayer";

// Sets PATH while it lives.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& value) {
    if (const char* old = std::getenv("PATH")) old_ = old;
    setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() {
    if (old_) {
      setenv("PATH", old_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::optional<std::string> old_;
};

struct MissingCase {
  const char* Name;
  // Where the player is looked for: PlayerPath is `where` itself, or stays "mplayer" with PATH holding
  // only the folder of `where`.
  bool ThroughPath;
  // A file that is there but cannot be run (no execute permission) instead of no file at all.
  bool NotExecutable;
};

std::string PrintName(const testing::TestParamInfo<MissingCase>& info) { return info.param.Name; }
void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.Name; }

class MissingPlayer : public WindowTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPlayer, TheErrorNamesItAndAPlayerPutBackPlays) {
  const MissingCase& c = GetParam();
  TempDir folder;
  const std::string where = folder.File("mplayer");
  if (c.NotExecutable) std::ofstream(where) << "#!/bin/sh\n";
  std::optional<ScopedPath> path;
  if (c.ThroughPath) {
    path.emplace(folder.Path());
  } else {
    Control->SetPlayerPath(where);
  }
  Heartbeat heartbeat;

  OpenThroughDialog(VideoClip());
  std::string expected;
  if (c.NotExecutable) {
    expected = "cannot start \"" + where + "\": Permission denied";
  } else {
    expected = (c.ThroughPath ? std::string("mplayer") : where) + " not found";
  }
  ASSERT_EQ(Errors(), std::vector<std::string>{expected});
  EXPECT_EQ(Control->PlayerPath(), c.NotExecutable || !c.ThroughPath ? where : std::string("mplayer"));
  EXPECT_FALSE(Control->IsRunning());
  EXPECT_EQ(Control->PlayerProcess(), nullptr);
  EXPECT_FALSE(Control->PollTimer()->Enabled());
  EXPECT_EQ(Control->Filename(), VideoClip());
  EXPECT_EQ(Displayed(), Untouched());
  EXPECT_EQ(Plays + Stops, 0);
  EXPECT_TRUE(ChildProcesses().empty());

  // The loop goes on after the error.
  const std::size_t beats = heartbeat.Beats();
  EXPECT_TRUE(WaitUntil([&] { return heartbeat.Beats() >= beats + 10; }));

  // MPlayer back where it was looked for: the next open plays.
  if (c.NotExecutable) {
    ASSERT_EQ(unlink(where.c_str()), 0);
  }
  ASSERT_EQ(symlink(kMPlayer, where.c_str()), 0);
  OpenThroughDialog(VideoClip());
  EXPECT_EQ(Errors().size(), 1u) << Errors().back();
  ASSERT_TRUE(Control->IsRunning());
  EXPECT_EQ(Control->PlayerPath(), where);
  const pid_t pid = Control->PlayerProcess()->ProcessId();
  ASSERT_TRUE(WaitUntil([&] { return Plays > 0 || Stops > 0; }));
  EXPECT_EQ(Plays, 1) << "MPlayer did not play once it was back";
  EXPECT_EQ(Form->Caption(), VideoClip());
  StopAndCollect(pid);
  EXPECT_TRUE(ChildProcesses().empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, MissingPlayer,
                         testing::Values(MissingCase{"PlayerPathToNothing", false, false},
                                         MissingCase{"NoMPlayerOnPath", true, false},
                                         MissingCase{"MPlayerOnPathNotExecutable", true, true}),
                         PrintName);

}  // namespace
}  // namespace faults
