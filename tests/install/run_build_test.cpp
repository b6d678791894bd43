// The program as `make run` builds it on a machine with the run packages only: built where no test,
// benchmark or fuzz package and no test-only tool can be found (run_build.sh), then started with a
// clip on its command line and only the run packages' tools on PATH. It plays the clip with the
// MPlayer it finds there, and closing its window ends it and its MPlayer.
#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/e2e_session.h"

namespace {

using e2e::Session;
using testsupport::WaitUntil;

// Sets PATH while it lives: the program started meanwhile inherits it.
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

TEST(RunBuild, BuildsWithoutAnyTestPackageAndPlaysAClip) {
  const std::string build = std::string("'") + RUN_BUILD_SCRIPT + "' '" + SOURCE_DIR + "' '" + RUN_BUILD_DIR + "'";
  ASSERT_EQ(std::system(build.c_str()), 0) << build;

  {
    const ScopedPath runPath(RUN_BUILD_DIR "/tools");
    // The clip lies beside the program's working folder.
    Session session(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP, {"../juillet clip.avi"});
    ASSERT_TRUE(session.FindWindow(session.Clip())) << "no window titled with the clip";
    ASSERT_TRUE(session.WaitForMovingPicture());
    const pid_t player = session.MPlayer();
    ASSERT_NE(player, 0) << "no MPlayer runs under the program";
    const auto lines = session.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                              return e2e::StartsWith(l, "TCustomMPlayerControl.Play -slave -quiet -identify");
                            }),
              1);
    EXPECT_TRUE(session.CloseAndWaitForExit());
    EXPECT_TRUE(WaitUntil([&] { return !e2e::MPlayerAlive(player); })) << "MPlayer outlived the program";
  }
  // A passing run leaves no second build behind; a failed one keeps it to be looked at.
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(RUN_BUILD_DIR);
}

}  // namespace
