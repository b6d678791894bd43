// The program as the desktop's media controls and its session reach it: started with a clip under a
// window manager, on a session bus of the test's own, it takes the media player's name and answers on it
// with its real window and the real MPlayer; a second program takes a name of its own; Quit ends each as
// closing its window does. The session's screen saver service, faked on the bus, is held while the
// picture plays and released on pause, stop and quit, and by the bus when the program is killed.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include "app/logic/mpris_state.h"
#include "app/window/idle_inhibitor.h"
#include "tests/app/e2e_session.h"
#include "tests/support/fake_session_inhibit.h"
#include "tests/support/private_bus.h"

namespace {

using namespace std::chrono_literals;
using e2e::Session;
using testsupport::BusReply;
using testsupport::Printed;
using testsupport::VariantPtr;
using testsupport::WaitUntil;

// The process that owns `name` on the bus, 0 when none does.
pid_t OwnerPid(GDBusConnection* connection, const std::string& name) {
  const BusReply reply =
      testsupport::CallAndWait(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "GetConnectionUnixProcessID", g_variant_new("(s)", name.c_str()));
  if (!reply.Ok()) return 0;
  guint32 pid = 0;
  g_variant_get(reply.Value.get(), "(u)", &pid);
  return static_cast<pid_t>(pid);
}

// The programs started while it lives find `address` where a session names its bus; the test's own
// setting comes back after.
class SessionBusForPrograms {
 public:
  explicit SessionBusForPrograms(const std::string& address) {
    if (const char* outer = std::getenv("DBUS_SESSION_BUS_ADDRESS")) outer_ = outer;
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~SessionBusForPrograms() {
    if (outer_)
      setenv("DBUS_SESSION_BUS_ADDRESS", outer_->c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  SessionBusForPrograms(const SessionBusForPrograms&) = delete;
  SessionBusForPrograms& operator=(const SessionBusForPrograms&) = delete;

 private:
  std::optional<std::string> outer_;
};

bool Exited0(e2e::StartedProgram& program) {
  return WaitUntil([&] { return program.Ended(); }) && WIFEXITED(program.WaitStatus()) &&
         WEXITSTATUS(program.WaitStatus()) == 0;
}

TEST(EndToEndMpris, TheProgramAnswersOnTheSessionBusAndASecondOneTakesANameOfItsOwn) {
  testsupport::PrivateBus bus(VIDMORA_DBUS_DAEMON);
  ASSERT_TRUE(bus.Started());
  const testsupport::ConnectionPtr client = bus.Connect();
  ASSERT_TRUE(client);
  const SessionBusForPrograms programsBus(bus.Address());
  testsupport::SignalRecorder signals(client.get(), app::kMprisObjectPath);

  Session session(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP, {"../juillet clip.avi"});
  ASSERT_TRUE(session.FindWindow(session.Clip()));
  ASSERT_TRUE(WaitUntil([&] { return OwnerPid(client.get(), app::kMprisBusName) == session.Program().Pid(); }))
      << "the program did not take " << app::kMprisBusName;
  const auto call = [&](const std::string& method, GVariant* parameters = nullptr,
                        const std::string& interface = app::kMprisPlayerInterface,
                        const std::string& name = app::kMprisBusName) {
    return testsupport::CallAndWait(client.get(), name, app::kMprisObjectPath, interface, method, parameters);
  };
  const auto property = [&](const std::string& name, const std::string& interface = app::kMprisPlayerInterface) {
    return Printed(
        testsupport::PropertyValue(client.get(), app::kMprisBusName, app::kMprisObjectPath, interface, name).get());
  };
  const auto changed = [&](std::size_t from, const std::string& name, const std::string& value) {
    return WaitUntil([&] {
      for (const auto* signal : signals.Since(from, "PropertiesChanged"))
        if (const VariantPtr v = testsupport::ChangedValue(*signal, name); v && Printed(v.get()) == value) return true;
      return false;
    });
  };

  ASSERT_TRUE(WaitUntil([&] { return property("CanSeek") == "true"; }));
  EXPECT_EQ(property("PlaybackStatus"), "'Playing'");
  const VariantPtr metadata = testsupport::PropertyValue(client.get(), app::kMprisBusName, app::kMprisObjectPath,
                                                         app::kMprisPlayerInterface, "Metadata");
  ASSERT_TRUE(metadata);
  EXPECT_EQ(Printed(VariantPtr(g_variant_lookup_value(metadata.get(), "xesam:title", nullptr)).get()),
            "'juillet clip.avi'");
  EXPECT_EQ(Printed(VariantPtr(g_variant_lookup_value(metadata.get(), "xesam:url", nullptr)).get()),
            "'" + app::TakeGlibString(g_filename_to_uri(session.Clip().c_str(), nullptr, nullptr)) + "'");

  // Play/Pause stops the picture; Seek writes the seek the keys write and is signalled.
  std::size_t from = signals.Count();
  ASSERT_TRUE(call("PlayPause").Ok());
  EXPECT_TRUE(changed(from, "PlaybackStatus", "'Paused'"));
  EXPECT_TRUE(Session::WaitForStill([&] { return session.View(); }, 800ms)) << "the picture kept moving";
  from = signals.Count();
  const std::size_t lines = session.Lines().size();
  ASSERT_TRUE(call("SetPosition", g_variant_new("(ox)", app::MprisTrackId(1).c_str(), gint64{1500000})).Ok());
  EXPECT_TRUE(WaitUntil([&] { return !signals.Since(from, "Seeked").empty(); }));
  EXPECT_EQ(Printed(signals.Since(from, "Seeked").front()->Parameters.get()), "(int64 1500000,)");
  EXPECT_EQ(e2e::SetPositionLines(session.Lines(), lines), std::vector<std::string>{"Set Position to  1.500"});

  // Fullscreen through the window manager, told when it has answered.
  const int screenW = gdk_screen_get_width(gdk_screen_get_default());
  from = signals.Count();
  ASSERT_TRUE(testsupport::SetProperty(client.get(), app::kMprisBusName, app::kMprisObjectPath,
                                       app::kMprisRootInterface, "Fullscreen", g_variant_new_boolean(TRUE))
                  .Ok());
  EXPECT_TRUE(WaitUntil([&] { return e2e::ScreenRect(session.Xid()).W == screenW; }));
  EXPECT_TRUE(changed(from, "Fullscreen", "true"));
  EXPECT_EQ(property("Fullscreen", app::kMprisRootInterface), "true");
  ASSERT_TRUE(testsupport::SetProperty(client.get(), app::kMprisBusName, app::kMprisObjectPath,
                                       app::kMprisRootInterface, "Fullscreen", g_variant_new_boolean(FALSE))
                  .Ok());
  EXPECT_TRUE(changed(from, "Fullscreen", "false"));

  // A second window on the same bus (a start of its own, else it would hand its file to the first): the
  // common name is the first one's, it takes its own.
  {
    Session second(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP, {"--new-window", "../juillet clip.avi"});
    ASSERT_TRUE(second.FindWindow(second.Clip()));
    const std::string instance = app::MprisInstanceBusName(static_cast<long>(second.Program().Pid()));
    EXPECT_TRUE(WaitUntil([&] { return OwnerPid(client.get(), instance) == second.Program().Pid(); }));
    EXPECT_EQ(OwnerPid(client.get(), app::kMprisBusName), session.Program().Pid());
    ASSERT_TRUE(call("Quit", nullptr, app::kMprisRootInterface, instance).Ok());
    EXPECT_TRUE(Exited0(second.Program())) << "Quit did not end the second program as closing its window does";
  }

  // Quit: the window closes as its close button closes it and the program ends with 0.
  ASSERT_TRUE(call("Quit", nullptr, app::kMprisRootInterface).Ok());
  EXPECT_TRUE(Exited0(session.Program()));
  EXPECT_TRUE(WaitUntil([&] { return testsupport::NameOwner(client.get(), app::kMprisBusName).empty(); }));
}

TEST(EndToEndIdle, TheSessionIsHeldWhileThePicturePlaysAndReleasedEvenWhenTheProgramIsKilled) {
  testsupport::PrivateBus bus(VIDMORA_DBUS_DAEMON);
  ASSERT_TRUE(bus.Started());
  const testsupport::ConnectionPtr client = bus.Connect();
  const testsupport::ConnectionPtr serviceLink = bus.Connect();
  ASSERT_TRUE(client && serviceLink);
  testsupport::FakeSessionInhibit screenSaver(serviceLink.get(), testsupport::FakeSessionInhibit::Kind::ScreenSaver);
  ASSERT_TRUE(screenSaver.Ready());
  const SessionBusForPrograms programsBus(bus.Address());
  const auto call = [&](const std::string& method, const std::string& interface = app::kMprisPlayerInterface) {
    return testsupport::CallAndWait(client.get(), app::kMprisBusName, app::kMprisObjectPath, interface, method).Ok();
  };
  const auto held = [&](std::size_t cookies) {
    return WaitUntil([&] { return screenSaver.Held().size() == cookies; });
  };

  {
    Session session(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP, {"../juillet clip.avi"});
    ASSERT_TRUE(session.FindWindow(session.Clip()));
    ASSERT_TRUE(held(1)) << "the playing picture did not hold the session";
    EXPECT_EQ(OwnerPid(client.get(), screenSaver.Events().back().Caller), session.Program().Pid());
    EXPECT_EQ(screenSaver.Events().back().Reason, app::kInhibitReason);
    ASSERT_TRUE(WaitUntil([&] { return OwnerPid(client.get(), app::kMprisBusName) == session.Program().Pid(); }));
    ASSERT_TRUE(call("Pause"));
    EXPECT_TRUE(held(0)) << "paused, the session is still held";
    ASSERT_TRUE(call("Play"));
    EXPECT_TRUE(held(1));
    ASSERT_TRUE(call("Stop"));
    EXPECT_TRUE(held(0)) << "stopped, the session is still held";
    ASSERT_TRUE(call("Play"));
    EXPECT_TRUE(held(1));
    // Quit while the picture plays: released by the program itself on its way out.
    ASSERT_TRUE(call("Quit", app::kMprisRootInterface));
    EXPECT_TRUE(Exited0(session.Program()));
    EXPECT_TRUE(held(0));
    EXPECT_EQ(screenSaver.Count("Inhibit"), 3u);
    EXPECT_EQ(screenSaver.Count("UnInhibit"), 3u);
    EXPECT_EQ(screenSaver.Count("CallerLeft"), 0u);
  }
  {
    // Killed while the picture plays: the bus tells the session, which lets go.
    Session session(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP, {"../juillet clip.avi"});
    ASSERT_TRUE(session.FindWindow(session.Clip()));
    ASSERT_TRUE(held(1));
    kill(session.Program().Pid(), SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return session.Program().Ended(); }));
    EXPECT_TRUE(held(0));
    EXPECT_EQ(screenSaver.Count("CallerLeft"), 1u);
    EXPECT_EQ(screenSaver.Count("UnInhibit"), 3u);
  }
}

}  // namespace
