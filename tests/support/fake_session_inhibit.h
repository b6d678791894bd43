// A desktop session's service that keeps the session from going idle, owned on a test's bus by the test:
// org.freedesktop.ScreenSaver (Inhibit(app, reason) → cookie, UnInhibit(cookie)) or GNOME's
// org.gnome.SessionManager (Inhibit(app_id, toplevel_xid, reason, flags) → cookie, Uninhibit(cookie)). It
// records every call, and, as the real services do, releases what a caller held when the caller leaves
// the bus (it watches each caller's name).
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class FakeSessionInhibit {
 public:
  enum class Kind { ScreenSaver, GnomeSessionManager };
  struct Event {
    std::string What;  // "Inhibit", "UnInhibit" (either service's release) or "CallerLeft"
    std::string Caller;
    std::uint32_t Cookie = 0;
    std::string App;
    std::string Reason;
    std::uint32_t Xid = 0;
    std::uint32_t Flags = 0;
  };

  // Serves on `connection` and takes the service's name; `refuse` answers every Inhibit with an error.
  FakeSessionInhibit(GDBusConnection* connection, Kind kind, bool refuse = false);
  ~FakeSessionInhibit();
  FakeSessionInhibit(const FakeSessionInhibit&) = delete;
  FakeSessionInhibit& operator=(const FakeSessionInhibit&) = delete;

  // The name is ours on the bus.
  bool Ready() const { return ready_; }
  const std::vector<Event>& Events() const { return events_; }
  std::size_t Count(const std::string& what) const;
  // The cookies given and not released (by the caller or by its leaving).
  const std::vector<std::uint32_t>& Held() const { return held_; }

 private:
  static void MethodCall(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar* interface,
                         const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data);
  static void OwnerChanged(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar* interface,
                           const gchar* signal, GVariant* parameters, gpointer data);
  void Release(std::uint32_t cookie);

  GDBusConnection* connection_;
  Kind kind_;
  bool refuse_;
  bool ready_ = false;
  unsigned registration_ = 0;
  unsigned owner_ = 0;
  std::vector<unsigned> watches_;
  std::vector<Event> events_;
  std::vector<std::uint32_t> held_;
  std::vector<std::pair<std::uint32_t, std::string>> holders_;  // cookie, caller
  std::uint32_t next_cookie_ = 41;
};

}  // namespace testsupport
