// The window as a media player of the desktop session (MPRIS 2): the object /org/mpris/MediaPlayer2
// with its root and player interfaces under the name org.mpris.MediaPlayer2.vidmora (with
// ".instance<pid>" while another window holds it), for the media keys, the shell's controls and the
// lock screen. Every method and property runs what the keys and buttons run (the same handlers, the
// same debug lines); a caller's wrong types or values get a D-Bus error and change nothing.
//
// What it tells the bus follows the window: PropertiesChanged when a value has changed, compared at a
// run's start, polls and end, after each call, and when the window's fullscreen state or the volume
// scale move; Seeked after every seek, whoever asked for it; Position only when read. Nothing runs
// while nothing happens.
#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/mpris_state.h"
#include "app/window/playback_observer.h"
#include "app/window/session_bus.h"
#include "app/window/window_view.h"

namespace app {

class EverydayControls;
class PlaybackCoordinator;
class PlayerFeatures;
class VolumeControl;

class MprisService final : public PlaybackObserver {
 public:
  MprisService(const WindowView& view, PlaybackCoordinator& playback, EverydayControls& everyday,
               PlayerFeatures& features, VolumeControl& volume);
  // Lets go of the name and the object; the window's widgets are left as they were.
  ~MprisService();
  MprisService(const MprisService&) = delete;
  MprisService& operator=(const MprisService&) = delete;

  // Serves on the bus once it is there: the object first, then the name.
  void Serve(SessionBus& bus);
  // The name held on the bus; "" until it is.
  const std::string& BusName() const { return bus_name_; }

  // A run's moments, from the playback coordinator.
  void RunStarting(const std::string& file) override;
  void PlaybackStarted(const std::string& file) override;
  void Polled(float position) override;
  void Seeked(float position) override;
  void OutputRead(const std::vector<std::string>& lines) override;
  void RunEnded(const std::string& file, const player::TPlayerEnd& end) override;

 private:
  // A D-Bus error a call is answered with.
  struct CallError {
    const char* Name;
    std::string Message;
  };
  // A handler connected to a widget's object, disconnected when this goes unless the object went first.
  class WidgetSignal {
   public:
    WidgetSignal(gpointer instance, gulong id);
    ~WidgetSignal();
    WidgetSignal(const WidgetSignal&) = delete;
    WidgetSignal& operator=(const WidgetSignal&) = delete;

   private:
    gpointer instance_;  // not owned; cleared by GLib when the object is finalized
    gulong id_;
  };

  void Start(GDBusConnection& connection);
  void Own(const std::string& name);
  void WatchWidgets();
  bool WindowStateChanged(GtkWidget* window, GdkEventWindowState* event);
  void VolumeMoved(GtkAdjustment* adjustment);

  static void MethodCall(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar* interface,
                         const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data);
  static GVariant* GetProperty(GDBusConnection* connection, const gchar* sender, const gchar* path,
                               const gchar* interface, const gchar* property, GError** error, gpointer data);
  static gboolean SetProperty(GDBusConnection* connection, const gchar* sender, const gchar* path,
                              const gchar* interface, const gchar* property, GVariant* value, GError** error,
                              gpointer data);
  static void NameRequested(GObject* connection, GAsyncResult* result, gpointer data);

  std::optional<CallError> Call(const std::string& interface, const std::string& method, GVariant* parameters);
  GVariant* Property(const std::string& interface, const std::string& property);
  std::optional<CallError> Set(const std::string& interface, const std::string& property, GVariant* value);

  // What the player interface shows now.
  MprisPlayerState PlayerState();
  // The length and tags of the run playing, taken into the track (a new revision when they differ).
  void TakeTrackDetails(bool tags);
  // Tells the bus what changed since it was last told.
  void PublishChanges();
  // The same once the window has finished reacting: a run that ends to make way for the next one is
  // then told as a change of track, not as a stop and a start.
  void PublishSoon();
  static gboolean PublishNow(gpointer data);
  void EmitSignal(const char* interface, const char* signal, GVariant* parameters);

  WindowView view_;
  PlaybackCoordinator& playback_;
  EverydayControls& everyday_;
  PlayerFeatures& features_;
  VolumeControl& volume_;
  PlaybackSubscription subscription_;

  GDBusConnectionPtr connection_;
  GCancellablePtr cancellable_;  // the call asking for the name, when this goes first
  std::vector<unsigned> registrations_;
  std::string asked_name_;  // the name asked for, while the bus has not answered
  std::string bus_name_;
  std::vector<std::unique_ptr<WidgetSignal>> widget_signals_;

  MprisTrack track_;
  ClipTags tags_;
  bool taking_tags_ = false;  // from a run's start until playback begins: MPlayer names the tags then
  std::uint64_t runs_ = 0;
  std::uint64_t track_revision_ = 0;
  // What the bus was last told.
  MprisPlayerState published_;
  bool published_full_screen_ = false;
  unsigned publish_source_ = 0;  // the pending PublishSoon
};

}  // namespace app
