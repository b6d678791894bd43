// Many open-play-stop cycles in the main window leave nothing behind: no descriptor, thread or child
// process more than before, and no memory growth beyond a generous bound.
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/fakes/fake_player.h"
#include "tests/faults/faults_support.h"
#include "tests/player/gtk2/player_view_fixture.h"

namespace faults {
namespace {

using surfacetest::ChildProcesses;
using testsupport::TempDir;
using testsupport::WaitUntil;

// Generous: a cycle that kept its process object, its pipes or its line lists would add far more.
constexpr std::size_t kRssGrowthLimitKiB = 16 * 1024;

// What the process holds when nothing plays.
struct Holdings {
  std::size_t Descriptors = 0;
  std::size_t Threads = 0;
  std::size_t ResidentKiB = 0;
};

class OpenPlayStop : public WindowTest {
 protected:
  // One cycle as the user makes it: open a file, wait until it plays, stop. With `startOutputBytes`, the
  // tick runs as soon as that much of the player's output is there, instead of on the timer.
  void Cycle(const std::string& file, std::size_t startOutputBytes = 0) {
    const int plays = Plays, stops = Stops;
    const pid_t pid = Open(file);
    ASSERT_NE(pid, 0);
    if (startOutputBytes > 0) {
      ASSERT_TRUE(WaitUntil([&] {
        return Plays > plays || !Control->PlayerProcess() ||
               Control->PlayerProcess()->OutputAvailable() >= startOutputBytes;
      }));
      if (Plays == plays) Control->PollTimerTick(Control->PollTimer());
    }
    ASSERT_TRUE(WaitUntil([&] { return Plays > plays || Stops > stops; }));
    ASSERT_EQ(Plays, plays + 1) << file << " did not play";
    ASSERT_EQ(Form->Caption(), file);
    Control->Stop();
    ASSERT_EQ(Stops, stops + 1);
    ASSERT_EQ(Form->Caption(), app::kProductCaption);
  }

  // What the process holds once every player has been collected and the reaper let go of it.
  Holdings Settled() {
    EXPECT_TRUE(WaitUntil([&] { return ChildProcesses().empty() && OpenPidfds() == 0; }, 30s))
        << ChildProcesses().size() << " children, " << OpenPidfds() << " pidfds";
    return {OpenDescriptors(), Threads(), ResidentKiB()};
  }

  void ExpectNoGrowth(const Holdings& before, const Holdings& after) {
    EXPECT_TRUE(ChildProcesses().empty());
    EXPECT_EQ(after.Descriptors, before.Descriptors);
    EXPECT_EQ(after.Threads, before.Threads);
    EXPECT_LT(after.ResidentKiB, before.ResidentKiB + kRssGrowthLimitKiB)
        << before.ResidentKiB << " KiB, then " << after.ResidentKiB << " KiB";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
  }
};

TEST_F(OpenPlayStop, AHundredCyclesOnAFakePlayer) {
  // The fake announces a 3 s file and its playback at once, and ends on "quit" as MPlayer does. It
  // ignores the window's own start words and the rest of MPlayer's command line.
  const fakes::FakePlayer fake({"--print", "ID_LENGTH=3.00", "--print", "Starting playback..."});
  Control->SetPlayerPath(fake.Path());
  const std::size_t startOutput = std::string("ID_LENGTH=3.00\nStarting playback...\n").size();
  TempDir folder;
  auto file = [&](int i) { return folder.File("clip " + std::to_string(i) + ".avi"); };

  // The first cycles make what is made once (GLib's worker thread for child watches among others).
  for (int i = 0; i < 5; ++i) ASSERT_NO_FATAL_FAILURE(Cycle(file(i), startOutput));
  const Holdings before = Settled();
  for (int i = 0; i < 100; ++i) ASSERT_NO_FATAL_FAILURE(Cycle(file(i), startOutput)) << "cycle " << i;
  ExpectNoGrowth(before, Settled());
}

TEST_F(OpenPlayStop, AFewCyclesOnMPlayer) {
  ASSERT_NO_FATAL_FAILURE(Cycle(VideoClip()));
  const Holdings before = Settled();
  for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(Cycle(VideoClip())) << "cycle " << i;
  ExpectNoGrowth(before, Settled());
}

}  // namespace
}  // namespace faults
