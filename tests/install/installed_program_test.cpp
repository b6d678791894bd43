// The program as installed: started from its install prefix (not the build folder), it shows its
// window, finds MPlayer on PATH and plays a clip opened through its file chooser, then ends when closed.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/e2e_session.h"

namespace {

using e2e::Session;
using testsupport::WaitUntil;

TEST(InstalledProgram, StartsFromItsPrefixFindsMPlayerAndPlays) {
  const std::string install = std::string("'") + CMAKE_COMMAND + "' --install '" + BUILD_DIR + "' --prefix '" +
                              INSTALL_PREFIX + "' --component vidmora >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;

  Session session(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP);
  ASSERT_TRUE(session.FindWindow()) << "the installed program showed no window";
  ASSERT_TRUE(session.OpenFile(session.Clip()));
  EXPECT_NE(session.MPlayer(), 0) << "no MPlayer runs under the installed program";
  const auto lines = session.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return e2e::StartsWith(l, "TCustomMPlayerControl.Play -slave -quiet -identify");
  }));
  EXPECT_TRUE(WaitUntil([&] { return session.PositionShown(3.0) >= 0.1; })) << "no position shown";
  EXPECT_TRUE(session.CloseAndWaitForExit());
}

}  // namespace
