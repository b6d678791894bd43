#include "app/window/idle_inhibitor.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <utility>

#include "app/logic/mpris_state.h"
#include "app/window/playback_coordinator.h"
#include "toolkit/application.h"

namespace app {

namespace {

constexpr const char* kScreenSaverName = "org.freedesktop.ScreenSaver";
constexpr const char* kScreenSaverPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kSessionManagerName = "org.gnome.SessionManager";
constexpr const char* kSessionManagerPath = "/org/gnome/SessionManager";
// org.gnome.SessionManager.Inhibit's flag for "the session may not go idle".
constexpr guint32 kInhibitIdle = 8;

// The reply of a call, or null; "cancelled" (the inhibitor is gone) is told apart.
GVariantPtr Finish(GObject* connection, GAsyncResult* result, bool& cancelled) {
  GError* failure = nullptr;
  GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, &failure));
  const GErrorPtr error(failure);
  cancelled = error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED);
  return reply;
}

}  // namespace

IdleInhibitor::IdleInhibitor(const WindowView& view, PlaybackCoordinator& playback)
    : view_(view), subscription_(playback.Watch(*this)), cancellable_(g_cancellable_new()) {}

IdleInhibitor::~IdleInhibitor() {
  g_cancellable_cancel(cancellable_.get());
  Release();
}

void IdleInhibitor::Serve(SessionBus& bus) {
  bus.WhenConnected([this](GDBusConnection& connection) {
    connection_.reset(static_cast<GDBusConnection*>(g_object_ref(&connection)));
    Follow();
  });
}

// ---- A run's moments ----

void IdleInhibitor::RunStarting(const std::string& /*file*/) {
  started_ = false;
  Follow();
}

void IdleInhibitor::PlaybackStarted(const std::string& /*file*/) {
  started_ = true;
  Follow();
}

void IdleInhibitor::Polled(float /*position*/) { Follow(); }

void IdleInhibitor::RunEnded(const std::string& /*file*/, const player::TPlayerEnd& /*end*/) {
  started_ = false;
  Follow();
}

void IdleInhibitor::WindowClosing() {
  closing_ = true;
  Follow();
}

// ---- What is held ----

bool IdleInhibitor::PicturePlays() {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  // The picture's size is known once MPlayer has opened the file, and a file of sound alone has none; a
  // sound file's cover is no picture that plays.
  const player::TVideoInfo& video = player.VideoInfo();
  return !closing_ && started_ && player.IsRunning() && !player.Paused() && player.HasVideo() && video.Width > 0 &&
         video.Height > 0;
}

void IdleInhibitor::Follow() {
  const bool wanted = PicturePlays();
  if (wanted) {
    const std::int64_t now = g_get_monotonic_time();
    if (!wanted_ || now - last_reset_ >= std::int64_t{kScreenSaverResetSeconds} * 1000000) {
      // As input would: the X server counts its wait for the screen saver and for display power saving
      // again from now, and ends a screen saver already on.
      XResetScreenSaver(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()));
      last_reset_ = now;
    }
  }
  if (wanted != wanted_) {
    wanted_ = wanted;
    // The session is asked again at the next picture, not at each poll of this one.
    if (!wanted_) asked_ = false;
  }
  if (!connection_) return;
  if (wanted_ && !asked_ && !asking_ && !held_) {
    asked_ = true;
    AskScreenSaver();
  } else if (!wanted_ && held_) {
    Release();
  }
}

void IdleInhibitor::AskScreenSaver() {
  asking_ = true;
  // A screen saver that is not running holds nothing to suspend: none is started for this.
  g_dbus_connection_call(connection_.get(), kScreenSaverName, kScreenSaverPath, kScreenSaverName, "Inhibit",
                         g_variant_new("(ss)", kMprisIdentity, kInhibitReason), G_VARIANT_TYPE("(u)"),
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, cancellable_.get(), &IdleInhibitor::ScreenSaverAnswered,
                         this);
}

void IdleInhibitor::AskSessionManager() {
  asking_ = true;
  guint32 xid = 0;
  if (view_.Form.HandleAllocated())
    if (GdkWindow* window = gtk_widget_get_window(view_.Form.Handle()))
      xid = static_cast<guint32>(gdk_x11_drawable_get_xid(GDK_DRAWABLE(window)));
  g_dbus_connection_call(connection_.get(), kSessionManagerName, kSessionManagerPath, kSessionManagerName, "Inhibit",
                         g_variant_new("(susu)", kDesktopEntryId, xid, kInhibitReason, kInhibitIdle),
                         G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, cancellable_.get(),
                         &IdleInhibitor::SessionManagerAnswered, this);
}

void IdleInhibitor::ScreenSaverAnswered(GObject* connection, GAsyncResult* result, gpointer data) {
  bool cancelled = false;
  GVariantPtr reply = Finish(connection, result, cancelled);
  if (cancelled) return;
  toolkit::GuardCallback([&] {
    auto& inhibitor = *static_cast<IdleInhibitor*>(data);
    inhibitor.asking_ = false;
    if (reply) {
      guint32 cookie = 0;
      g_variant_get(reply.get(), "(u)", &cookie);
      inhibitor.held_ = Hold{Holder::ScreenSaver, cookie};
    } else if (inhibitor.wanted_) {
      // No screen saver service (or it refused): GNOME's session manager is the other one.
      inhibitor.AskSessionManager();
      return;
    }
    // The picture stopped while the session was being asked.
    if (!inhibitor.wanted_) inhibitor.Release();
  });
}

void IdleInhibitor::SessionManagerAnswered(GObject* connection, GAsyncResult* result, gpointer data) {
  bool cancelled = false;
  GVariantPtr reply = Finish(connection, result, cancelled);
  if (cancelled) return;
  toolkit::GuardCallback([&] {
    auto& inhibitor = *static_cast<IdleInhibitor*>(data);
    inhibitor.asking_ = false;
    // Neither service: the session keeps its own idle; nothing is asked again for this picture.
    if (!reply) return;
    guint32 cookie = 0;
    g_variant_get(reply.get(), "(u)", &cookie);
    inhibitor.held_ = Hold{Holder::SessionManager, cookie};
    if (!inhibitor.wanted_) inhibitor.Release();
  });
}

void IdleInhibitor::Release() {
  if (!held_ || !connection_) return;
  const Hold hold = *std::exchange(held_, std::nullopt);
  // Not waited for and not cancelled: it must leave even as the window goes.
  if (hold.By == Holder::ScreenSaver)
    g_dbus_connection_call(connection_.get(), kScreenSaverName, kScreenSaverPath, kScreenSaverName, "UnInhibit",
                           g_variant_new("(u)", hold.Cookie), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr,
                           nullptr, nullptr);
  else
    g_dbus_connection_call(connection_.get(), kSessionManagerName, kSessionManagerPath, kSessionManagerName,
                           "Uninhibit", g_variant_new("(u)", hold.Cookie), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                           nullptr, nullptr, nullptr);
}

}  // namespace app
