// The window as a media player of the session bus (MPRIS 2), on a bus of the test's own: the real
// window playing real clips with the real MPlayer, every property read and every method called
// through GDBus from another connection, the signals seen there, and wrong calls answered with
// errors while the window goes on as it was.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "app/logic/mpris_state.h"
#include "app/logic/speed_and_loop.h"
#include "app/window/mpris_service.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "app/window/session_bus.h"
#include "app/window/volume_control.h"
#include "tests/app/window_fixture.h"
#include "tests/app/window_input.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/gtk_test_support.h"
#include "tests/support/private_bus.h"

namespace {

using testsupport::BusReply;
using testsupport::Printed;
using testsupport::VariantPtr;
using testsupport::WaitUntil;

const std::string kClip90 = std::string(VIDMORA_CLIPS) + "/clip90.avi";
const std::string kTagged = std::string(VIDMORA_CLIPS) + "/tagged6.mkv";
const std::string kClip6 = std::string(VIDMORA_CLIPS) + "/clip6.avi";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kNotSupported = "org.freedesktop.DBus.Error.NotSupported";

std::string Uri(const std::string& file) {
  return app::TakeGlibString(g_filename_to_uri(file.c_str(), nullptr, nullptr));
}

class MprisTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Started()) << "dbus-daemon did not start";
    client_ = bus_.Connect();
    service_link_ = bus_.Connect();
    ASSERT_TRUE(client_ && service_link_);
    signals_.emplace(client_.get(), app::kMprisObjectPath);
    window_.emplace();
    form_ = &window_->Form();
    player_ = &window_->Player();
    ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
    player_->SetStartArguments("-vo x11 -zoom -fs -ao null");
    // As app::ProgramWindow makes it, on the test's bus.
    session_.emplace(*service_link_);
    mpris_ = MakeService();
    mpris_->Serve(*session_);
    ASSERT_TRUE(WaitUntil([&] { return mpris_->BusName() == app::kMprisBusName; }));
  }
  void TearDown() override {
    mpris_.reset();
    EXPECT_EQ(window_->Errors, std::vector<std::string>{});
    window_.reset();
  }

  std::unique_ptr<app::MprisService> MakeService() {
    return std::make_unique<app::MprisService>(form_->View(), form_->Playback(), form_->Everyday(), form_->Features(),
                                               form_->Volume());
  }

  BusReply Call(const std::string& method, GVariant* parameters = nullptr,
                const std::string& interface = app::kMprisPlayerInterface) {
    return testsupport::CallAndWait(client_.get(), app::kMprisBusName, app::kMprisObjectPath, interface, method,
                                    parameters);
  }
  VariantPtr Get(const std::string& property, const std::string& interface = app::kMprisPlayerInterface) {
    return testsupport::PropertyValue(client_.get(), app::kMprisBusName, app::kMprisObjectPath, interface, property);
  }
  std::string Text(const std::string& property, const std::string& interface = app::kMprisPlayerInterface) {
    return Printed(Get(property, interface).get());
  }
  BusReply Set(const std::string& property, GVariant* value,
               const std::string& interface = app::kMprisPlayerInterface) {
    return testsupport::SetProperty(client_.get(), app::kMprisBusName, app::kMprisObjectPath, interface, property,
                                    value);
  }
  // The whole of an interface's properties as GetAll answers them.
  std::string All(const std::string& interface) {
    const BusReply reply = Call("GetAll", g_variant_new("(s)", interface.c_str()), "org.freedesktop.DBus.Properties");
    return reply.Ok() ? Printed(reply.Value.get()) : reply.ErrorName;
  }
  std::string Metadata(const char* key) {
    const VariantPtr metadata = Get("Metadata");
    if (!metadata) return "(no metadata)";
    return Printed(VariantPtr(g_variant_lookup_value(metadata.get(), key, nullptr)).get());
  }
  // A PropertiesChanged since signal number `from` gave `property` the value printed as `value`.
  bool Changed(std::size_t from, const std::string& property, const std::string& value) {
    for (const auto* signal : signals_->Since(from, "PropertiesChanged"))
      if (const VariantPtr changed = testsupport::ChangedValue(*signal, property);
          changed && Printed(changed.get()) == value)
        return true;
    return false;
  }
  bool WaitForChange(std::size_t from, const std::string& property, const std::string& value) {
    return WaitUntil([&] { return Changed(from, property, value); });
  }
  // The positions of the Seeked signals since signal number `from`.
  std::vector<std::int64_t> Seeks(std::size_t from) {
    std::vector<std::int64_t> positions;
    for (const auto* signal : signals_->Since(from, "Seeked")) {
      gint64 position = 0;
      g_variant_get(signal->Parameters.get(), "(x)", &position);
      positions.push_back(position);
    }
    return positions;
  }
  // Plays the list and waits until its first file plays, as the bus tells it.
  ::testing::AssertionResult PlayAndWait(std::vector<std::string> files) {
    const std::size_t from = signals_->Count();
    form_->Playback().PlayFiles(std::move(files));
    if (WaitForChange(from, "PlaybackStatus", "'Playing'") && WaitForChange(from, "CanSeek", "true"))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the bus was not told that the file plays";
  }
  std::size_t Mark() const { return signals_->Count(); }
  bool Logged(std::size_t from, const std::string& line) const {
    const auto& lines = log_.Lines();
    return std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end(), line) !=
           lines.end();
  }

  testsupport::PrivateBus bus_{VIDMORA_DBUS_DAEMON};
  testsupport::ConnectionPtr client_;
  testsupport::ConnectionPtr service_link_;
  std::optional<testsupport::SignalRecorder> signals_;
  testsupport::DebugLogCapture log_;
  std::optional<testsupport::WindowUnderTest> window_;
  app::TForm1* form_ = nullptr;
  player::TMPlayerControl* player_ = nullptr;
  std::optional<app::SessionBus> session_;
  std::unique_ptr<app::MprisService> mpris_;
};

TEST_F(MprisTest, EveryPropertyOfBothInterfacesReadsWhatTheWindowHas) {
  EXPECT_EQ(All(app::kMprisRootInterface),
            "({'CanQuit': <true>, 'Fullscreen': <false>, 'CanSetFullscreen': <true>, 'CanRaise': <true>, "
            "'HasTrackList': <false>, 'Identity': <'Vidmora'>, 'DesktopEntry': <'org.quillmarsh.Vidmora'>, "
            "'SupportedUriSchemes': <['file']>, 'SupportedMimeTypes': <['video/x-msvideo', 'video/x-ms-wmv', "
            "'video/quicktime', 'video/x-matroska', 'video/mp4', 'video/mpeg', 'video/x-flv', 'video/webm', "
            "'audio/mpeg', 'audio/aac', 'audio/x-wav', 'audio/x-ms-wma', 'audio/flac', 'audio/mp4', 'audio/midi', "
            "'audio/x-matroska', 'audio/ogg', 'audio/x-vorbis+ogg', 'audio/x-ape', 'audio/x-mpegurl', "
            "'application/vnd.apple.mpegurl', 'audio/x-scpls']>},)");
  // Before any file; the window's start volume (150) stands at the scale's end.
  EXPECT_EQ(All(app::kMprisPlayerInterface),
            "({'PlaybackStatus': <'Stopped'>, 'LoopStatus': <'None'>, 'Rate': <1.0>, 'Shuffle': <false>, "
            "'Metadata': <@a{sv} {}>, 'Volume': <1.0>, 'Position': <int64 0>, 'MinimumRate': <0.10000000000000001>, "
            "'MaximumRate': <100.0>, 'CanGoNext': <false>, 'CanGoPrevious': <false>, 'CanPlay': <false>, "
            "'CanPause': <false>, 'CanSeek': <false>, 'CanControl': <true>},)");

  ASSERT_TRUE(PlayAndWait({kClip90, kTagged}));
  EXPECT_EQ(Text("PlaybackStatus"), "'Playing'");
  EXPECT_EQ(Printed(Get("Metadata").get()),
            "{'mpris:trackid': <objectpath '/org/quillmarsh/Vidmora/Run/1'>, 'xesam:url': <'" + Uri(kClip90) +
                "'>, 'xesam:title': <'clip90.avi'>, 'mpris:length': <int64 90000000>}");
  for (const char* yes : {"CanGoNext", "CanPlay", "CanPause", "CanSeek", "CanControl"})
    EXPECT_EQ(Text(yes), "true") << yes;
  EXPECT_EQ(Text("CanGoPrevious"), "false");
  // Read when asked, as the seek keys read it: the same debug line, the same number.
  ASSERT_TRUE(WaitUntil([&] { return player_->Position() > 1.0f; }));
  const std::size_t lines = log_.Lines().size();
  const gint64 position = g_variant_get_int64(Get("Position").get());
  EXPECT_GT(position, 1000000);
  EXPECT_LT(position, 90000000);
  std::vector<std::string> read;
  for (std::size_t i = lines; i < log_.Lines().size(); ++i)
    if (log_.Lines()[i].rfind("Get Position ", 0) == 0) read.push_back(log_.Lines()[i].substr(13));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(app::MprisMicroseconds(std::stod(read[0])), position);

  // The second file's tags, from MPlayer's lines, as a media player shows them.
  const std::size_t from = Mark();
  ASSERT_TRUE(Call("Next").Ok());
  ASSERT_TRUE(WaitForChange(from, "CanSeek", "true") && WaitUntil([&] { return Metadata("xesam:album") != "(null)"; }));
  EXPECT_EQ(Metadata("mpris:trackid"), "objectpath '/org/quillmarsh/Vidmora/Run/2'");
  EXPECT_EQ(Metadata("xesam:title"), "'Été à Paris'");
  EXPECT_EQ(Metadata("xesam:artist"), "['Zoé']");
  EXPECT_EQ(Metadata("xesam:album"), "'Bords de Seine'");
  EXPECT_EQ(Metadata("xesam:url"), "'" + Uri(kTagged) + "'");
  EXPECT_EQ(Metadata("mpris:length"), "int64 " + std::to_string(app::MprisMicroseconds(player_->Duration())));
  EXPECT_EQ(Text("CanGoNext"), "false");
  EXPECT_EQ(Text("CanGoPrevious"), "true");
}

TEST_F(MprisTest, MethodsRunWhatTheButtonsAndKeysRunAndChangesAreSignalled) {
  ASSERT_TRUE(PlayAndWait({kClip90, kTagged}));

  // Play/Pause is the button's handler: the modes label says "pause" as after a click.
  std::size_t from = Mark();
  ASSERT_TRUE(Call("PlayPause").Ok());
  EXPECT_TRUE(player_->Paused());
  EXPECT_TRUE(Changed(from, "PlaybackStatus", "'Paused'")) << "signalled after the call, not at a later poll";
  EXPECT_EQ(form_->Features().ModeLabel()->Caption(), "pause");
  // Pause while paused and Play while playing change nothing.
  ASSERT_TRUE(Call("Pause").Ok());
  EXPECT_TRUE(player_->Paused());
  from = Mark();
  ASSERT_TRUE(Call("Play").Ok());
  EXPECT_FALSE(player_->Paused());
  EXPECT_TRUE(Changed(from, "PlaybackStatus", "'Playing'"));
  ASSERT_TRUE(Call("Play").Ok());
  EXPECT_FALSE(player_->Paused());
  from = Mark();
  ASSERT_TRUE(Call("Pause").Ok());
  EXPECT_TRUE(player_->Paused());
  EXPECT_TRUE(Changed(from, "PlaybackStatus", "'Paused'"));

  // Stop ends the player as a stop the user asks for: nothing follows, and Play starts the file again
  // from its beginning as a new run.
  from = Mark();
  std::size_t lines = log_.Lines().size();
  ASSERT_TRUE(Call("Stop").Ok());
  EXPECT_FALSE(player_->IsRunning());
  EXPECT_TRUE(WaitForChange(from, "PlaybackStatus", "'Stopped'"));
  EXPECT_TRUE(Changed(from, "CanPause", "false"));
  EXPECT_TRUE(std::any_of(log_.Lines().begin() + static_cast<std::ptrdiff_t>(lines), log_.Lines().end(),
                          [](const std::string& l) { return l.rfind("ExitStatus=", 0) == 0; }));
  EXPECT_EQ(Text("CanPlay"), "true");
  ASSERT_TRUE(Call("Stop").Ok());
  from = Mark();
  lines = log_.Lines().size();
  ASSERT_TRUE(Call("Play").Ok());
  EXPECT_TRUE(WaitForChange(from, "PlaybackStatus", "'Playing'"));
  EXPECT_TRUE(Logged(lines, "TCustomMPlayerControl.Play "));
  EXPECT_EQ(player_->Filename(), kClip90);
  EXPECT_EQ(Metadata("mpris:trackid"), "objectpath '/org/quillmarsh/Vidmora/Run/2'");

  // Next and Previous walk the list as N and P do; at its ends they do nothing.
  ASSERT_TRUE(Call("Previous").Ok());
  EXPECT_EQ(player_->Filename(), kClip90);
  ASSERT_TRUE(Call("Next").Ok());
  EXPECT_EQ(player_->Filename(), kTagged);
  ASSERT_TRUE(WaitUntil([&] { return Text("CanGoNext") == "false" && Text("CanGoPrevious") == "true"; }));
  ASSERT_TRUE(Call("Next").Ok());
  EXPECT_EQ(player_->Filename(), kTagged);
  ASSERT_TRUE(Call("Previous").Ok());
  EXPECT_EQ(player_->Filename(), kClip90);

  // OpenUri replaces the list as a drop of the file does.
  from = Mark();
  ASSERT_TRUE(Call("OpenUri", g_variant_new("(s)", Uri(kClip6).c_str())).Ok());
  EXPECT_EQ(player_->Filename(), kClip6);
  EXPECT_EQ(form_->Playback().Queue().Size(), 1u);
  EXPECT_TRUE(WaitForChange(from, "CanGoNext", "false"));
  EXPECT_TRUE(WaitUntil([&] { return Metadata("xesam:title") == "'clip6.avi'"; }));

  // Raise and Quit: the window comes forward, then closes as its close button closes it.
  ASSERT_TRUE(Call("Raise", nullptr, app::kMprisRootInterface).Ok());
  EXPECT_TRUE(form_->Showing());
  ASSERT_TRUE(Call("Quit", nullptr, app::kMprisRootInterface).Ok());
  EXPECT_FALSE(form_->Showing());
  EXPECT_TRUE(window_->Application().Terminated());
}

TEST_F(MprisTest, EverySeekIsSignalledWhoeverAskedForIt) {
  ASSERT_TRUE(PlayAndWait({kClip90}));
  ASSERT_TRUE(Call("Pause").Ok());

  // Seek goes the way of the seek keys: the position read, the target written.
  std::size_t from = Mark();
  std::size_t lines = log_.Lines().size();
  const float before = player_->Position();
  ASSERT_TRUE(Call("Seek", g_variant_new("(x)", gint64{20000000})).Ok());
  const float target = player_->Position();
  EXPECT_NEAR(target, before + 20.0f, 0.002f);
  EXPECT_TRUE(WaitUntil([&] { return !Seeks(from).empty(); }));
  EXPECT_EQ(Seeks(from), std::vector<std::int64_t>{app::MprisMicroseconds(target)});
  EXPECT_TRUE(std::any_of(log_.Lines().begin() + static_cast<std::ptrdiff_t>(lines), log_.Lines().end(),
                          [](const std::string& l) { return l.rfind("Set Position to  ", 0) == 0; }));

  // SetPosition for the run playing; one for another run, before 0 or after the end is ignored.
  const std::string track = app::MprisTrackId(1);
  from = Mark();
  ASSERT_TRUE(Call("SetPosition", g_variant_new("(ox)", track.c_str(), gint64{5000000})).Ok());
  EXPECT_TRUE(WaitUntil([&] { return Seeks(from) == std::vector<std::int64_t>{5000000}; }));
  EXPECT_EQ(g_variant_get_int64(Get("Position").get()), 5000000);
  from = Mark();
  lines = log_.Lines().size();
  for (const auto& [id, position] :
       std::vector<std::pair<std::string, gint64>>{{app::MprisTrackId(2), 30000000},
                                                   {track, -1},
                                                   {track, 95000000},
                                                   {"/org/mpris/MediaPlayer2/TrackList/NoTrack", 0}})
    ASSERT_TRUE(Call("SetPosition", g_variant_new("(ox)", id.c_str(), position)).Ok()) << id << " " << position;
  EXPECT_EQ(player_->Position(), 5.0f);

  // A key's seek and the seek bar's are told too.
  windowinput::Press(*form_, GDK_Right);
  EXPECT_TRUE(WaitUntil([&] { return Seeks(from) == std::vector<std::int64_t>{6000000}; }));
  form_->TrackBarVideo->SetPosition(40);
  EXPECT_TRUE(WaitUntil([&] { return Seeks(from) == std::vector<std::int64_t>{6000000, 40000000}; }));
  EXPECT_FALSE(Logged(lines, "Set Position to  30.000"));
}

TEST_F(MprisTest, WritablePropertiesGoThroughTheWindowsControlsAndWrongCallsChangeNothing) {
  // Volume: a level of the scale, as the keys set it; below 0 is 0. Set before the file plays: MPlayer
  // without a sound output answers a new volume with 0, which the scale would then show.
  std::size_t from = Mark();
  ASSERT_TRUE(Set("Volume", g_variant_new_double(0.3)).Ok());
  EXPECT_EQ(form_->Volume().Scale()->Position(), 30);
  EXPECT_EQ(player_->Volume(), 30);
  EXPECT_TRUE(Changed(from, "Volume", "0.29999999999999999"));
  ASSERT_TRUE(Set("Volume", g_variant_new_double(-4.0)).Ok());
  EXPECT_EQ(form_->Volume().Scale()->Position(), 0);
  ASSERT_TRUE(Set("Volume", g_variant_new_double(0.5)).Ok());
  EXPECT_EQ(Text("Volume"), "0.5");
  ASSERT_TRUE(PlayAndWait({kClip90, kClip6}));
  EXPECT_EQ(player_->Volume(), 50);

  // Rate: the speed the modes label shows; 1 is normal speed again; 0 pauses.
  from = Mark();
  ASSERT_TRUE(Set("Rate", g_variant_new_double(2.0)).Ok());
  EXPECT_EQ(player_->Rate(), 2.0f);
  EXPECT_EQ(form_->Features().ModeLabel()->Caption(), app::PlaybackModeText(2.0f, false));
  EXPECT_TRUE(Changed(from, "Rate", "2.0"));
  ASSERT_TRUE(Set("Rate", g_variant_new_double(1.0)).Ok());
  EXPECT_EQ(player_->Rate(), 1.0f);

  // "Playlist" repeats the list as Ctrl+R does, the file no longer looping; "None" turns both off.
  from = Mark();
  ASSERT_TRUE(Set("LoopStatus", g_variant_new_string("Playlist")).Ok());
  EXPECT_FALSE(app::LoopIsOn(player_->Loop()));
  EXPECT_TRUE(form_->Playback().Queue().Order().Repeat());
  EXPECT_TRUE(Changed(from, "LoopStatus", "'Playlist'"));
  ASSERT_TRUE(Set("LoopStatus", g_variant_new_string("None")).Ok());
  EXPECT_FALSE(form_->Playback().Queue().Order().Repeat());
  // Shuffle, as Ctrl+H does.
  from = Mark();
  ASSERT_TRUE(Set("Shuffle", g_variant_new_boolean(TRUE)).Ok());
  EXPECT_TRUE(form_->Playback().Queue().Order().Shuffle());
  EXPECT_TRUE(Changed(from, "Shuffle", "true"));
  ASSERT_TRUE(Set("Shuffle", g_variant_new_boolean(FALSE)).Ok());
  EXPECT_FALSE(form_->Playback().Queue().Order().Shuffle());
  // LoopStatus: looping the file, as L does.
  from = Mark();
  ASSERT_TRUE(Set("LoopStatus", g_variant_new_string("Track")).Ok());
  EXPECT_TRUE(app::LoopIsOn(player_->Loop()));
  EXPECT_TRUE(Changed(from, "LoopStatus", "'Track'"));

  // Wrong types and values: an error each, and nothing of the window changes.
  const float position = player_->Position();
  const std::string metadata = Text("Metadata");
  from = Mark();
  const std::size_t lines = log_.Lines().size();
  struct Wrong {
    const char* what;
    std::function<BusReply()> call;
    std::string error;
  };
  const std::vector<Wrong> wrongs = {
      {"Seek with text", [&] { return Call("Seek", g_variant_new("(s)", "20")); }, kInvalidArgs},
      {"SetPosition without a track", [&] { return Call("SetPosition", g_variant_new("(x)", gint64{1})); },
       kInvalidArgs},
      {"a method the player lacks", [&] { return Call("Rewind"); }, "org.freedesktop.DBus.Error.UnknownMethod"},
      {"OpenUri of the web", [&] { return Call("OpenUri", g_variant_new("(s)", "http://example.org/a.avi")); },
       kNotSupported},
      {"OpenUri of two files",
       [&] { return Call("OpenUri", g_variant_new("(s)", (Uri(kClip6) + "\r\n" + Uri(kClip6)).c_str())); },
       kNotSupported},
      {"Volume as text", [&] { return Set("Volume", g_variant_new_string("loud")); }, kInvalidArgs},
      {"Volume not a number",
       [&] { return Set("Volume", g_variant_new_double(std::numeric_limits<double>::quiet_NaN())); }, kInvalidArgs},
      {"Rate beyond the maximum", [&] { return Set("Rate", g_variant_new_double(250.0)); }, kInvalidArgs},
      {"Rate below the minimum", [&] { return Set("Rate", g_variant_new_double(0.05)); }, kInvalidArgs},
      {"Rate backwards", [&] { return Set("Rate", g_variant_new_double(-1.0)); }, kInvalidArgs},
      {"LoopStatus unknown", [&] { return Set("LoopStatus", g_variant_new_string("Often")); }, kInvalidArgs},
      {"Shuffle as text", [&] { return Set("Shuffle", g_variant_new_string("on")); }, kInvalidArgs},
      {"a read-only property", [&] { return Set("Identity", g_variant_new_string("x"), app::kMprisRootInterface); },
       kInvalidArgs},
      {"Fullscreen as text", [&] { return Set("Fullscreen", g_variant_new_string("yes"), app::kMprisRootInterface); },
       kInvalidArgs},
      {"a property the player lacks",
       [&] {
         return testsupport::GetProperty(client_.get(), app::kMprisBusName, app::kMprisObjectPath,
                                         app::kMprisPlayerInterface, "Lyrics");
       },
       kInvalidArgs},
  };
  for (const Wrong& wrong : wrongs) {
    const BusReply reply = wrong.call();
    EXPECT_TRUE(reply.Answered) << wrong.what;
    EXPECT_EQ(reply.ErrorName, wrong.error) << wrong.what << ": " << reply.ErrorMessage;
  }
  EXPECT_TRUE(player_->IsRunning());
  EXPECT_EQ(player_->Filename(), kClip90);
  EXPECT_EQ(form_->Playback().Queue().Size(), 2u);
  EXPECT_EQ(form_->Volume().Scale()->Position(), 50);
  EXPECT_EQ(player_->Rate(), 1.0f);
  EXPECT_TRUE(app::LoopIsOn(player_->Loop()));
  EXPECT_GE(player_->Position(), position);
  EXPECT_EQ(Text("Metadata"), metadata);
  EXPECT_TRUE(Seeks(from).empty());
  EXPECT_FALSE(Logged(lines, "TCustomMPlayerControl.Play "));
  for (const auto* signal : signals_->Since(from, "PropertiesChanged"))
    EXPECT_EQ(Printed(signal->Parameters.get()), "") << "a wrong call changed something";
}

TEST_F(MprisTest, KeysAndTheVolumeScaleAreSignalledWithNothingPlaying) {
  // Nothing runs: no poll compares anything, the scale itself tells of its moves.
  ASSERT_TRUE(Set("Volume", g_variant_new_double(0.5)).Ok());
  std::size_t from = Mark();
  windowinput::Press(*form_, GDK_9);
  EXPECT_TRUE(WaitForChange(from, "Volume", "0.45000000000000001"));
  from = Mark();
  windowinput::Wheel(form_->MPlayerControl1->Handle(), 2);
  EXPECT_TRUE(WaitForChange(from, "Volume", "0.55000000000000004"));

  // While a file plays, the keys' changes are told at the next poll.
  ASSERT_TRUE(PlayAndWait({kClip90}));
  from = Mark();
  windowinput::Press(*form_, GDK_space);
  EXPECT_TRUE(WaitForChange(from, "PlaybackStatus", "'Paused'"));
  windowinput::Press(*form_, GDK_l);
  EXPECT_TRUE(WaitForChange(from, "LoopStatus", "'Track'"));
  windowinput::Press(*form_, GDK_bracketright);
  EXPECT_TRUE(WaitForChange(from, "Rate", "1.1000000000000001"));
  // A change told once: as many PlaybackStatus signals as changes.
  std::size_t statuses = 0;
  for (const auto* signal : signals_->Since(from, "PropertiesChanged"))
    statuses += testsupport::ChangedValue(*signal, "PlaybackStatus") != nullptr;
  EXPECT_EQ(statuses, 1u);
}

TEST_F(MprisTest, ASecondWindowTakesANameOfItsOwnAndNamesGoWithTheirWindows) {
  testsupport::ConnectionPtr second_link = bus_.Connect();
  ASSERT_TRUE(second_link);
  app::SessionBus second_session(*second_link);
  std::unique_ptr<app::MprisService> second = MakeService();
  second->Serve(second_session);
  const std::string instance = app::MprisInstanceBusName(static_cast<long>(getpid()));
  ASSERT_TRUE(WaitUntil([&] { return second->BusName() == instance; }));
  EXPECT_FALSE(testsupport::NameOwner(client_.get(), instance).empty());
  EXPECT_EQ(testsupport::NameOwner(client_.get(), app::kMprisBusName),
            g_dbus_connection_get_unique_name(service_link_.get()));
  mpris_.reset();
  EXPECT_TRUE(WaitUntil([&] { return testsupport::NameOwner(client_.get(), app::kMprisBusName).empty(); }));
  second.reset();
  EXPECT_TRUE(WaitUntil([&] { return testsupport::NameOwner(client_.get(), instance).empty(); }));
}

// Without a session bus the program tries nothing: GLib's own search would start a bus through
// dbus-launch. The user's bus socket counts only when it is a socket.
TEST(SessionBusAddress, IsTheSessionsOwnOrNone) {
  const auto saved = [](const char* name) -> std::optional<std::string> {
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
  };
  const std::optional<std::string> named = saved("DBUS_SESSION_BUS_ADDRESS");
  const std::optional<std::string> runtimeDir = saved("XDG_RUNTIME_DIR");
  testsupport::TempDir runtime;
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(app::SessionBus::SessionAddress(), "");
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  EXPECT_EQ(app::SessionBus::SessionAddress(), "");
  std::ofstream(runtime.File("bus")) << "not a socket";
  EXPECT_EQ(app::SessionBus::SessionAddress(), "");
  std::remove(runtime.File("bus").c_str());
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = runtime.File("bus");
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  EXPECT_EQ(app::SessionBus::SessionAddress(),
            "unix:path=" + app::TakeGlibString(g_dbus_address_escape_value(runtime.File("bus").c_str())));
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/elsewhere", 1);
  EXPECT_EQ(app::SessionBus::SessionAddress(), "unix:path=/run/elsewhere");
  // Named as unusable: no bus, and the socket is not looked for.
  for (const char* unusable : {"disabled:", "nonsense"}) {
    setenv("DBUS_SESSION_BUS_ADDRESS", unusable, 1);
    EXPECT_EQ(app::SessionBus::SessionAddress(), "") << unusable;
  }
  for (const auto& [name, value] :
       {std::pair{"DBUS_SESSION_BUS_ADDRESS", named}, std::pair{"XDG_RUNTIME_DIR", runtimeDir}}) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
}

}  // namespace
