// Keeps the screen awake while a picture plays, and only then: not while paused, stopped, or playing
// sound alone. Two things hold the screen:
// - the desktop session, asked on the session bus not to go idle (org.freedesktop.ScreenSaver.Inhibit,
//   else org.gnome.SessionManager.Inhibit with the window's X id and the idle flag), released when the
//   picture stops; a program that dies is released by the bus, as the session watches its callers;
// - the X server's own screen saver and display power saving, told that someone is there every
//   kScreenSaverResetSeconds at the poll while the picture plays. MPlayer would suspend them by itself
//   for as long as its video window exists, paused included, so the window starts it with
//   -nostop-xscreensaver (see TForm1::FormCreate).
// Nothing runs but at the playback coordinator's moments: a comparison at each poll, a call on the bus
// when the answer changes.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/window/playback_observer.h"
#include "app/window/session_bus.h"
#include "app/window/window_view.h"

namespace app {

class PlaybackCoordinator;

// How often, while a picture plays, the X server's screen saver hears that someone is there: any wait it
// is set to that is longer never ends meanwhile.
inline constexpr int kScreenSaverResetSeconds = 10;
// What the session shows as the reason (GNOME's log-out dialog lists it).
inline constexpr const char* kInhibitReason = "Lecture d'une vidéo";

class IdleInhibitor final : public PlaybackObserver {
 public:
  IdleInhibitor(const WindowView& view, PlaybackCoordinator& playback);
  // Releases what it holds.
  ~IdleInhibitor();
  IdleInhibitor(const IdleInhibitor&) = delete;
  IdleInhibitor& operator=(const IdleInhibitor&) = delete;

  // Asks the session once the bus is there.
  void Serve(SessionBus& bus);

  void RunStarting(const std::string& file) override;
  void PlaybackStarted(const std::string& file) override;
  void Polled(float position) override;
  void RunEnded(const std::string& file, const player::TPlayerEnd& end) override;
  void WindowClosing() override;

 private:
  enum class Holder { ScreenSaver, SessionManager };
  struct Hold {
    Holder By;
    guint32 Cookie;
  };

  bool PicturePlays();
  // Compares what is wanted with what is held and asks or releases on a change.
  void Follow();
  void AskScreenSaver();
  void AskSessionManager();
  void Release();
  static void ScreenSaverAnswered(GObject* connection, GAsyncResult* result, gpointer data);
  static void SessionManagerAnswered(GObject* connection, GAsyncResult* result, gpointer data);

  WindowView view_;
  PlaybackSubscription subscription_;
  GDBusConnectionPtr connection_;
  GCancellablePtr cancellable_;
  bool started_ = false;  // the run's playback began
  bool closing_ = false;
  bool wanted_ = false;  // a picture plays
  bool asked_ = false;   // the session was asked since the picture began to play
  bool asking_ = false;  // an Inhibit call has not been answered
  std::optional<Hold> held_;
  std::int64_t last_reset_ = 0;  // monotonic microseconds of the X screen saver's last reset
};

}  // namespace app
