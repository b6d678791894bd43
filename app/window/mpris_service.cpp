/*
 * Publishes the player on the D-Bus session bus under the two MPRIS 2 interfaces, so desktop media
 * controls can read and drive playback. Serve waits for the bus connection. Start then registers
 * both interfaces at one object path, records the state a caller reads now, hooks the window's
 * fullscreen and volume-scale signals, and asks for a bus name. The coordinator's run moments
 * update the track and trigger PublishChanges, which compares the current state with the last one
 * sent and emits PropertiesChanged only for what differs. Incoming calls, reads and writes arrive
 * through GDBus vtable callbacks, which forward to Call, Property and Set and turn failures into
 * D-Bus errors.
 */
#include "app/window/mpris_service.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <cmath>
#include <exception>
#include <utility>

#include "app/logic/speed_and_loop.h"
#include "app/window/everyday_controls.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "app/window/volume_control.h"
#include "toolkit/application.h"
#include "toolkit/signal_connect.h"

namespace app {

namespace {

// Error names given to callers; SetProperty maps kInvalidArgs and kNotSupported to their GDBus
// codes, and any other name to a plain failure.
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kNotSupported = "org.freedesktop.DBus.Error.NotSupported";
constexpr const char* kFailed = "org.freedesktop.DBus.Error.Failed";

// Both interfaces as MPRIS 2 names them. GDBus answers a call or a property
// write whose types differ from these with an error of its own before any of it reaches the window.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="Fullscreen" type="b" access="readwrite"/>
    <property name="CanSetFullscreen" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition">
      <arg direction="in" name="TrackId" type="o"/>
      <arg direction="in" name="Position" type="x"/>
    </method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="LoopStatus" type="s" access="readwrite"/>
    <property name="Rate" type="d" access="readwrite"/>
    <property name="Shuffle" type="b" access="readwrite"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read">
      <annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="false"/>
    </property>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
</node>)";

using GDBusNodeInfoPtr = GlibOwned<GDBusNodeInfo, g_dbus_node_info_unref>;

// Parsed once: the text above is the program's own.
GDBusNodeInfo& Introspection() {
  // The function-local static parses the text on first use and keeps it for the program's life;
  // Start walks its null-terminated interfaces array.
  static const GDBusNodeInfoPtr info(g_dbus_node_info_new_for_xml(kIntrospection, nullptr));
  return *info;
}

// An invocation is answered once: MethodCall reaches this on an exception or a CallError, and
// otherwise returns an empty value.
void ReplyError(GDBusMethodInvocation* invocation, const char* name, const std::string& message) {
  g_dbus_method_invocation_return_dbus_error(invocation, name, message.c_str());
}

}  // namespace

// ---- Handlers on widgets ----

MprisService::WidgetSignal::WidgetSignal(gpointer instance, gulong id) : instance_(instance), id_(id) {
  // The weak pointer sets instance_ to null if the widget or adjustment is destroyed first; the
  // destructor checks it before disconnecting.
  g_object_add_weak_pointer(G_OBJECT(instance_), &instance_);
}

MprisService::WidgetSignal::~WidgetSignal() {
  // An object already gone took its handler with it, so there is nothing left to disconnect.
  if (!instance_) return;
  g_signal_handler_disconnect(instance_, id_);
  g_object_remove_weak_pointer(G_OBJECT(instance_), &instance_);
}

// ---- The service's life ----

MprisService::MprisService(const WindowView& view, PlaybackCoordinator& playback, EverydayControls& everyday,
                           PlayerFeatures& features, VolumeControl& volume)
    : view_(view),
      playback_(playback),
      everyday_(everyday),
      features_(features),
      volume_(volume),
      subscription_(playback.Watch(*this)),
      cancellable_(g_cancellable_new()) {}

// The order matters: the idle publish is removed so PublishNow never runs on a freed service.
// Cancelling makes a pending RequestName reply arrive without a value, and NameRequested returns
// before it reads data.
MprisService::~MprisService() {
  if (publish_source_ != 0) g_source_remove(publish_source_);
  g_cancellable_cancel(cancellable_.get());
  // Each interface registered by Start is taken off the bus, so no vtable callback can reach this
  // object afterwards.
  for (const unsigned id : registrations_) g_dbus_connection_unregister_object(connection_.get(), id);
  // Given back at once rather than when the connection closes, unanswered.
  if (!bus_name_.empty())
    g_dbus_connection_call(connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "ReleaseName", g_variant_new("(s)", bus_name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                           nullptr, nullptr, nullptr);
}

void MprisService::Serve(SessionBus& bus) {
  // Start is deferred to SessionBus's connected callback, and this service must outlive that
  // callback.
  bus.WhenConnected([this](GDBusConnection& connection) { Start(connection); });
}

void MprisService::Start(GDBusConnection& connection) {
  // The service holds its own reference, so the connection stays usable for the destructor's
  // unregister and ReleaseName calls.
  connection_.reset(static_cast<GDBusConnection*>(g_object_ref(&connection)));
  // Static so that the table outlives every registration; the trailing braces fill GDBus's
  // padding.
  static const GDBusInterfaceVTable vtable = {
      &MprisService::MethodCall, &MprisService::GetProperty, &MprisService::SetProperty, {}};
  for (GDBusInterfaceInfo** info = Introspection().interfaces; *info; ++info) {
    // this is the user data each callback casts back. No free function is given, so the destructor
    // has to unregister before the service goes.
    const unsigned id =
        g_dbus_connection_register_object(&connection, kMprisObjectPath, *info, &vtable, this, nullptr, nullptr);
    // Another object at the path (a second service on one connection): this one stays off the bus.
    if (id == 0) return;
    // A non-empty registrations_ is the test PublishChanges, PublishSoon and EmitSignal make
    // before they touch the bus.
    registrations_.push_back(id);
  }
  // From here on, what changes is told against what a caller reads now.
  published_ = PlayerState();
  // Fullscreen belongs to the root interface and is compared on its own, outside the player state.
  published_full_screen_ = view_.Form.FullScreen();
  WatchWidgets();
  Own(kMprisBusName);
}

void MprisService::Own(const std::string& name) {
  // Kept so that NameRequested knows which name was asked for and never asks for the instance name
  // twice.
  asked_name_ = name;
  // Not queued behind the name's owner: the window takes a name of its own instead.
  constexpr guint32 kDoNotQueue = 4;
  // The request is asynchronous: the reply goes to NameRequested with this as data, and
  // cancellable_ lets the destructor cut it off.
  g_dbus_connection_call(connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "RequestName", g_variant_new("(su)", name.c_str(), kDoNotQueue), G_VARIANT_TYPE("(u)"),
                         G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(), &MprisService::NameRequested, this);
}

void MprisService::NameRequested(GObject* connection, GAsyncResult* result, gpointer data) {
  GError* failure = nullptr;
  const GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, &failure));
  // Taken into GErrorPtr only so the error is freed; a failed request needs no other handling.
  const GErrorPtr error(failure);
  // Cancelled: the service is gone. Refused by the bus: the window goes without a name.
  if (!reply) return;
  toolkit::GuardCallback([&] {
    auto& service = *static_cast<MprisService*>(data);
    guint32 answer = 0;
    g_variant_get(reply.get(), "(u)", &answer);
    constexpr guint32 kPrimaryOwner = 1;
    if (answer == kPrimaryOwner) {
      // The granted name is kept for ReleaseName in the destructor, and asked_name_ is cleared.
      service.bus_name_ = std::exchange(service.asked_name_, {});
      return;
    }
    // The common name is another window's: this one takes a name of its own, once.
    const std::string instance = MprisInstanceBusName(static_cast<long>(getpid()));
    if (service.asked_name_ != instance) service.Own(instance);
  });
}

void MprisService::WatchWidgets() {
  // The window is shown by the time the bus answers; a part not made yet is caught up with at the
  // next comparison instead.
  if (view_.Form.HandleAllocated()) {
    // window-state-event also reports fullscreen changes made by the window manager, including
    // those asked for by a Fullscreen write.
    GtkWidget* window = view_.Form.Handle();
    widget_signals_.push_back(std::make_unique<WidgetSignal>(
        window, toolkit::ConnectSignal<&MprisService::WindowStateChanged>(window, "window-state-event", this)));
  }
  // The handler is connected to the adjustment, so every change of the scale's value, whatever
  // made it, reaches PublishChanges.
  if (toolkit::TScale* scale = volume_.Scale(); scale && scale->HandleAllocated()) {
    GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(scale->Handle()));
    // After the scale's own handler, which takes the new value.
    widget_signals_.push_back(std::make_unique<WidgetSignal>(
        adjustment, toolkit::ConnectSignal<&MprisService::VolumeMoved>(adjustment, "value-changed", this,
                                                                       toolkit::SignalOrder::AfterDefault)));
  }
}

bool MprisService::WindowStateChanged(GtkWidget* /*window*/, GdkEventWindowState* event) {
  // Other state changes, such as focus or maximizing, publish nothing. Returning false lets the
  // event go on to other handlers.
  if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) PublishChanges();
  return false;
}

void MprisService::VolumeMoved(GtkAdjustment* /*adjustment*/) { PublishChanges(); }

// ---- A run's moments ----

void MprisService::RunStarting(const std::string& file) {
  // The new file gets a fresh track and the next run number. Tags are gathered from MPlayer's
  // output until PlaybackStarted.
  track_ = {};
  track_.Run = ++runs_;
  track_.File = file;
  tags_.Clear();
  taking_tags_ = true;
  ++track_revision_;
  // Deferred to an idle callback, so several moments before the main loop runs lead to a single
  // PublishChanges.
  PublishSoon();
}

void MprisService::OutputRead(const std::vector<std::string>& lines) {
  // Output lines that come after PlaybackStarted or RunEnded are not read as tags.
  if (taking_tags_) tags_.Take(lines);
}

void MprisService::PlaybackStarted(const std::string& /*file*/) {
  // MPlayer has named every tag of the file by now.
  taking_tags_ = false;
  // true also reads title, artist and album from the gathered tags.
  TakeTrackDetails(true);
  PublishChanges();
}

void MprisService::Polled(float /*position*/) {
  // The length may become known only after the start, so each poll picks it up. An unchanged state
  // sends nothing.
  TakeTrackDetails(false);
  PublishChanges();
}

void MprisService::Seeked(float position) {
  // Position emits no change signal, so a jump is reported through the Seeked signal, in
  // microseconds.
  EmitSignal(kMprisPlayerInterface, "Seeked", g_variant_new("(x)", MprisMicroseconds(position)));
}

void MprisService::RunEnded(const std::string& /*file*/, const player::TPlayerEnd& /*end*/) {
  taking_tags_ = false;
  PublishSoon();
}

void MprisService::TakeTrackDetails(bool tags) {
  // Works on a copy, so the revision moves only when something differs: a poll that finds the same
  // length leaves track_revision_ alone and Metadata is not sent again.
  MprisTrack track = track_;
  // The player view forgets the length when its player stops; the track keeps what was known.
  if (const float length = view_.MPlayerControl1.Duration(); length > 0.0f) track.Length = length;
  if (tags) {
    track.Title = tags_.Value("title");
    track.Artist = tags_.Value("artist");
    track.Album = tags_.Value("album");
  }
  if (track == track_) return;
  track_ = std::move(track);
  ++track_revision_;
}

// ---- What the bus is told ----

MprisPlayerState MprisService::PlayerState() {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  MprisPlayerState state;
  const bool running = player.IsRunning();
  // When nothing runs the status is Stopped, whatever Paused reports.
  state.Playback = !running ? MprisPlayback::Stopped : player.Paused() ? MprisPlayback::Paused : MprisPlayback::Playing;
  state.Looping = running && LoopIsOn(player.Loop());
  // With no run, or a rate of zero or less, the rate reads as 1.0.
  state.Rate = running && player.Rate() > 0.0f ? MprisRate(player.Rate()) : 1.0;
  // What the scale shows: reading the volume control's level would take MPlayer's answer out of turn.
  state.Volume = MprisVolumeOfLevel(volume_.Scale()->Position());
  const PlayQueue& queue = playback_.Queue();
  state.RepeatingList = queue.Order().Repeat();
  state.Shuffled = queue.Order().Shuffle();
  state.CanGoNext = queue.HasNext();
  state.CanGoPrevious = queue.HasPrevious();
  // Play starts the last file again when its player has ended, or the current one of a list not
  // played yet.
  state.CanPlay = running || !player.Filename().empty() || queue.Size() > 0;
  state.CanPause = running;
  // Seeking needs a run with a known length.
  state.CanSeek = running && player.Duration() > 0.0f;
  // The revision stands for the track in the compared state: a new value makes the state differ
  // from published_.
  state.TrackRevision = track_revision_;
  return state;
}

void MprisService::PublishChanges() {
  // Nothing is emitted before Start has registered the objects.
  if (registrations_.empty()) return;
  const MprisPlayerState state = PlayerState();
  const std::vector<const char*> changed = ChangedPlayerProperties(published_, state);
  if (!changed.empty()) {
    GVariantBuilder values;
    g_variant_builder_init(&values, G_VARIANT_TYPE("a{sv}"));
    for (const char* name : changed)
      g_variant_builder_add(&values, "{sv}", name, PlayerPropertyValue(state, track_, name));
    EmitSignal(kPropertiesInterface, "PropertiesChanged",
               g_variant_new("(sa{sv}@as)", kMprisPlayerInterface, &values, g_variant_new_strv(nullptr, 0)));
    // published_ moves only when something was sent.
    published_ = state;
  }
  // Fullscreen goes out in a separate signal on the root interface.
  if (const bool full = view_.Form.FullScreen(); full != published_full_screen_) {
    published_full_screen_ = full;
    GVariantBuilder values;
    g_variant_builder_init(&values, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&values, "{sv}", "Fullscreen", g_variant_new_boolean(full));
    EmitSignal(kPropertiesInterface, "PropertiesChanged",
               g_variant_new("(sa{sv}@as)", kMprisRootInterface, &values, g_variant_new_strv(nullptr, 0)));
  }
}

void MprisService::PublishSoon() {
  // At most one idle source is pending at a time.
  if (registrations_.empty() || publish_source_ != 0) return;
  publish_source_ = g_idle_add(&MprisService::PublishNow, this);
}

gboolean MprisService::PublishNow(gpointer data) {
  auto& service = *static_cast<MprisService*>(data);
  // Cleared first: returning G_SOURCE_REMOVE ends the source, so the destructor must not remove it
  // again.
  service.publish_source_ = 0;
  toolkit::GuardCallback([&] { service.PublishChanges(); });
  return G_SOURCE_REMOVE;
}

void MprisService::EmitSignal(const char* interface, const char* signal, GVariant* parameters) {
  // Sinks the floating parameters either way.
  const GVariantPtr owned(g_variant_ref_sink(parameters));
  if (registrations_.empty()) return;
  // Queued for the bus, never waited for; a bus that went away makes it fail, which changes nothing.
  g_dbus_connection_emit_signal(connection_.get(), nullptr, kMprisObjectPath, interface, signal, owned.get(), nullptr);
}

// ---- Calls ----

void MprisService::MethodCall(GDBusConnection* /*connection*/, const gchar* /*sender*/, const gchar* /*path*/,
                              const gchar* interface, const gchar* method, GVariant* parameters,
                              GDBusMethodInvocation* invocation, gpointer data) {
  toolkit::GuardCallback([&] {
    std::optional<CallError> error;
    try {
      // An error that is returned is expected and answered as a D-Bus error; a thrown exception is
      // not.
      error = static_cast<MprisService*>(data)->Call(interface, method, parameters);
    } catch (const std::exception& e) {
      // The caller is answered first; the application then handles the failure as it does a key's.
      ReplyError(invocation, kFailed, e.what());
      // The rethrow takes the exception on to GuardCallback after the caller has its answer.
      throw;
    } catch (...) {
      ReplyError(invocation, kFailed, std::string(method) + " failed");
      throw;
    }
    if (error)
      ReplyError(invocation, error->Name, error->Message);
    else
      g_dbus_method_invocation_return_value(invocation, nullptr);
  });
}

GVariant* MprisService::GetProperty(GDBusConnection* /*connection*/, const gchar* /*sender*/, const gchar* /*path*/,
                                    const gchar* interface, const gchar* property, GError** error, gpointer data) {
  GVariant* value = nullptr;
  toolkit::GuardCallback([&] { value = static_cast<MprisService*>(data)->Property(interface, property); });
  // A null value from Property, or an exception caught by GuardCallback, becomes an
  // unknown-property error.
  if (!value) g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", property);
  return value;
}

gboolean MprisService::SetProperty(GDBusConnection* /*connection*/, const gchar* /*sender*/, const gchar* /*path*/,
                                   const gchar* interface, const gchar* property, GVariant* value, GError** error,
                                   gpointer data) {
  // Preset to a failure: if Set throws, GuardCallback catches it and the assignment never happens,
  // so the caller is told the write failed.
  std::optional<CallError> failure = CallError{kFailed, std::string("Setting ") + property + " failed"};
  toolkit::GuardCallback([&] { failure = static_cast<MprisService*>(data)->Set(interface, property, value); });
  if (!failure) return TRUE;
  const GDBusError code = failure->Name == kInvalidArgs    ? G_DBUS_ERROR_INVALID_ARGS
                          : failure->Name == kNotSupported ? G_DBUS_ERROR_NOT_SUPPORTED
                                                           : G_DBUS_ERROR_FAILED;
  g_set_error_literal(error, G_DBUS_ERROR, code, failure->Message.c_str());
  return FALSE;
}

std::optional<MprisService::CallError> MprisService::Call(const std::string& interface, const std::string& method,
                                                          GVariant* parameters) {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  std::optional<CallError> error;
  if (interface == kMprisRootInterface) {
    if (method == "Raise") {
      // Only a window with a native handle can be presented.
      if (view_.Form.HandleAllocated()) gtk_window_present(GTK_WINDOW(view_.Form.Handle()));
    } else if (method == "Quit") {
      view_.Form.Close();
    }
  } else if (method == "Next") {
    playback_.PlayNext();
  } else if (method == "Previous") {
    playback_.PlayPrevious();
  } else if (method == "PlayPause") {
    view_.Transport.PlayPause();
  } else if (method == "Pause") {
    // Pause on a stopped or already paused player does nothing, rather than toggling.
    if (player.IsRunning() && !player.Paused()) view_.Transport.PlayPause();
  } else if (method == "Play") {
    // Stopped, Play/Pause starts the last file again.
    if (!player.IsRunning() || player.Paused()) view_.Transport.PlayPause();
  } else if (method == "Stop") {
    player.Stop();
  } else if (method == "Seek") {
    gint64 offset = 0;
    g_variant_get(parameters, "(x)", &offset);
    // The offset is in microseconds: 2500000 gives SeekBy(2.5), and a negative offset goes back.
    // Without CanSeek the call succeeds and does nothing.
    if (PlayerState().CanSeek) everyday_.SeekBy(static_cast<float>(static_cast<double>(offset) / 1e6));
  } else if (method == "SetPosition") {
    const gchar* track = nullptr;
    gint64 position = 0;
    // &o borrows the string from parameters, which outlives this call.
    g_variant_get(parameters, "(&ox)", &track, &position);
    if (PlayerState().CanSeek) {
      // When SetPositionTarget gives no target, the position is left as it is and the call still
      // succeeds.
      if (const std::optional<float> target = SetPositionTarget(track, track_, position)) player.SetPosition(*target);
    }
  } else if (method == "OpenUri") {
    const gchar* uri = nullptr;
    g_variant_get(parameters, "(&s)", &uri);
    // Only a local file is played, as a list of that one file; any other URI is refused with
    // NotSupported.
    if (const std::optional<std::string> file = LocalFileOfUri(uri))
      playback_.PlayFiles({*file});
    else
      error = CallError{kNotSupported, std::string("Only local files can be opened: ") + uri};
  }
  // Published at once, so the call's effects are sent without waiting for the next poll.
  PublishChanges();
  return error;
}

GVariant* MprisService::Property(const std::string& interface, const std::string& property) {
  // Root properties depend only on the fullscreen state and the name asked for.
  if (interface == kMprisRootInterface) return RootPropertyValue(view_.Form.FullScreen(), property);
  if (property == "Position") {
    player::TMPlayerControl& player = view_.MPlayerControl1;
    // Position is read live on each get, because it emits no change signal; it is 0 when nothing
    // runs.
    return g_variant_new_int64(player.IsRunning() ? MprisMicroseconds(player.Position()) : 0);
  }
  return PlayerPropertyValue(PlayerState(), track_, property);
}

std::optional<MprisService::CallError> MprisService::Set(const std::string& interface, const std::string& property,
                                                         GVariant* value) {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  std::optional<CallError> error;
  if (interface == kMprisRootInterface) {
    if (property == "Fullscreen") {
      const bool full = g_variant_get_boolean(value);
      // The window manager answers later; the window-state handler tells the bus then.
      if (full != view_.Form.FullScreen()) view_.Form.SetFullScreen(full);
    }
  } else if (property == "LoopStatus") {
    // With a file looping and Playlist requested, loop is List, which differs from the loop being
    // on, so the file's loop is toggled off and the list is set to repeat.
    const MprisLoopRequest loop = LoopOfMpris(g_variant_get_string(value, nullptr));
    switch (loop) {
      case MprisLoopRequest::Off:
      case MprisLoopRequest::On:
      case MprisLoopRequest::List:
        // As the keys: looping is for the file playing, repeating for the list; "Track" leaves the
        // list's repeat as it is, for when the file's loop goes off.
        if (player.IsRunning() && (loop == MprisLoopRequest::On) != LoopIsOn(player.Loop())) features_.ToggleLoop();
        if (loop != MprisLoopRequest::On) playback_.SetRepeat(loop == MprisLoopRequest::List);
        break;
      // An unknown status string changes nothing and is refused as an invalid argument.
      case MprisLoopRequest::Invalid: error = CallError{kInvalidArgs, "LoopStatus is None, Track or Playlist"}; break;
    }
  } else if (property == "Rate") {
    // RateOfMpris sorts the number into a pause, a rate or a refusal.
    const MprisRateRequest rate = RateOfMpris(g_variant_get_double(value));
    switch (rate.What) {
      case MprisRateRequest::Kind::Pause:
        // A pause only acts on a running file that is not paused yet.
        if (player.IsRunning() && !player.Paused()) view_.Transport.PlayPause();
        break;
      case MprisRateRequest::Kind::Rate:
        // kNormalRate goes through NormalSpeed and any other rate through SetSpeed.
        if (rate.Value == kNormalRate)
          features_.NormalSpeed();
        else
          features_.SetSpeed(rate.Value);
        break;
      case MprisRateRequest::Kind::Refused:
        error = CallError{kInvalidArgs, "Rate is outside MinimumRate..MaximumRate"};
        break;
    }
  } else if (property == "Shuffle") {
    const bool shuffle = g_variant_get_boolean(value);
    // Only a real change reaches SetShuffle.
    if (shuffle != playback_.Queue().Order().Shuffle()) playback_.SetShuffle(shuffle);
  } else if (property == "Volume") {
    if (const std::optional<int> level = VolumeLevelOfMpris(g_variant_get_double(value))) {
      // A level beyond the scale's end (the start volume) reads as the end: setting the end keeps it.
      if (*level != volume_.Scale()->Position()) volume_.ChangeVolume(*level - volume_.Level());
    } else {
      error = CallError{kInvalidArgs, "Volume is a number"};
    }
  }
  // Published even after a refused write, which leaves the state as it was and so sends nothing.
  PublishChanges();
  return error;
}

}  // namespace app
