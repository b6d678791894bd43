// One window per user and display: with a session bus of the test's own, a later start of the program
// hands its files to the window already open and ends with 0 (they replace its list, or go at its end
// with --enqueue); --new-window opens a window of its own, and so does every start without a session bus.
#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/logic/mpris_state.h"
#include "tests/app/e2e_session.h"
#include "tests/support/private_bus.h"

namespace {

using e2e::Session;
using testsupport::WaitUntil;

const std::string kClips = VIDMORA_CLIPS;

class EndToEndSingleWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Started());
    client_ = bus_.Connect();
    ASSERT_TRUE(client_);
    if (const char* outer = std::getenv("DBUS_SESSION_BUS_ADDRESS")) outer_ = outer;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_.Address().c_str(), 1);
  }
  void TearDown() override {
    if (outer_)
      setenv("DBUS_SESSION_BUS_ADDRESS", outer_->c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  // Starts the program in the clips' folder with `arguments` and waits for its end; its wait status.
  int RunToItsEnd(std::vector<std::string> arguments) {
    e2e::StartedProgram later(VIDMORA_PROGRAM, kClips, dir_.Path(), dir_.File("later.out"), dir_.File("later.err"),
                              std::move(arguments));
    if (!WaitUntil([&] { return later.Ended(); })) return -1;
    return later.WaitStatus();
  }
  std::string Property(const std::string& busName, const std::string& name) {
    return testsupport::Printed(
        testsupport::PropertyValue(client_.get(), busName, app::kMprisObjectPath, app::kMprisPlayerInterface, name)
            .get());
  }
  pid_t MprisOwner(const std::string& busName) {
    const testsupport::BusReply reply =
        testsupport::CallAndWait(client_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                 "GetConnectionUnixProcessID", g_variant_new("(s)", busName.c_str()));
    if (!reply.Ok()) return 0;
    guint32 pid = 0;
    g_variant_get(reply.Value.get(), "(u)", &pid);
    return static_cast<pid_t>(pid);
  }
  bool Quit(const std::string& busName, e2e::StartedProgram& program) {
    if (!testsupport::CallAndWait(client_.get(), busName, app::kMprisObjectPath, app::kMprisRootInterface, "Quit").Ok())
      return false;
    return WaitUntil([&] { return program.Ended(); }) && WIFEXITED(program.WaitStatus()) &&
           WEXITSTATUS(program.WaitStatus()) == 0;
  }

  testsupport::PrivateBus bus_{VIDMORA_DBUS_DAEMON};
  testsupport::ConnectionPtr client_;
  testsupport::TempDir dir_;
  std::optional<std::string> outer_;  // the bus the test was started with, if any
};

TEST_F(EndToEndSingleWindow, LaterStartsHandTheirFilesToTheOpenWindowUnlessAskedForTheirOwn) {
  Session first(VIDMORA_PROGRAM, kClips + "/clip90.avi", {"../juillet clip.avi"});
  ASSERT_TRUE(first.FindWindow(first.Clip()));
  ASSERT_TRUE(WaitUntil([&] { return MprisOwner(app::kMprisBusName) == first.Program().Pid(); }));

  // A name relative to the later start's folder: the open window plays it, as its whole list.
  EXPECT_EQ(RunToItsEnd({"clip6.avi"}), 0);
  EXPECT_TRUE(WaitUntil([&] { return first.Title() == kClips + "/clip6.avi"; })) << "the open window did not take it";
  EXPECT_TRUE(WaitUntil([&] { return Property(app::kMprisBusName, "CanGoNext") == "false"; }));
  EXPECT_NE(first.MPlayer(), 0);

  // --enqueue: at the end of the list; what plays goes on.
  EXPECT_EQ(RunToItsEnd({"--enqueue", kClips + "/tagged6.mkv"}), 0);
  EXPECT_TRUE(WaitUntil([&] { return Property(app::kMprisBusName, "CanGoNext") == "true"; }));
  EXPECT_EQ(first.Title(), kClips + "/clip6.avi");
  // Without files the window only comes forward; a wrong option is still the later start's own error.
  EXPECT_EQ(RunToItsEnd({}), 0);
  EXPECT_EQ(first.Title(), kClips + "/clip6.avi");
  const int wrong = RunToItsEnd({"--bogus"});
  EXPECT_TRUE(WIFEXITED(wrong) && WEXITSTATUS(wrong) == 2);

  // --new-window: a window of its own beside the first, with a media player name of its own.
  Session own(VIDMORA_PROGRAM, kClips + "/clip90.avi", {"--new-window", "../juillet clip.avi"});
  ASSERT_TRUE(own.FindWindow(own.Clip())) << "--new-window showed no window of its own";
  const std::string instance = app::MprisInstanceBusName(static_cast<long>(own.Program().Pid()));
  EXPECT_TRUE(WaitUntil([&] { return MprisOwner(instance) == own.Program().Pid(); }));
  EXPECT_TRUE(Quit(instance, own.Program()));
  EXPECT_EQ(first.Title(), kClips + "/clip6.avi");

  // Without a session bus, as before: a start is a window of its own. (Unset, the variable would let
  // the program find the user's own bus in XDG_RUNTIME_DIR.)
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  {
    Session alone(VIDMORA_PROGRAM, kClips + "/clip90.avi", {"../juillet clip.avi"});
    ASSERT_TRUE(alone.FindWindow(alone.Clip())) << "without a bus the start did not open its own window";
    EXPECT_TRUE(alone.CloseAndWaitForExit());
  }
  EXPECT_FALSE(first.Program().Ended());

  EXPECT_TRUE(Quit(app::kMprisBusName, first.Program()));
}

}  // namespace
