// The program's connection to the user's session bus, made without waiting. The address is the one the
// session names (DBUS_SESSION_BUS_ADDRESS, else the user's bus socket in XDG_RUNTIME_DIR); with none,
// nothing is tried at all: GLib's own search would end in starting a bus of its own (dbus-launch).
// The parts that speak on the bus are told once the connection is made; a bus that cannot be reached
// leaves them unused, silently, and the program works as it does without one.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

#include "app/logic/glib_memory.h"

namespace app {

using GCancellablePtr = GlibOwned<GCancellable, g_object_unref>;
using GDBusConnectionPtr = GlibOwned<GDBusConnection, g_object_unref>;
using GVariantPtr = GlibOwned<GVariant, g_variant_unref>;

class SessionBus {
 public:
  // Connects to `address` in the background; an empty address means no bus.
  explicit SessionBus(const std::string& address);
  // A connection that is already made (a test's private bus).
  explicit SessionBus(GDBusConnection& connection);
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  // The session bus's address as the session names it; "" when there is none to find without
  // starting one, or when the named one cannot be used.
  static std::string SessionAddress();

  // Runs `ready` once the connection is made, at once when it is; never when there is no bus.
  void WhenConnected(std::function<void(GDBusConnection& connection)> ready);
  GDBusConnection* Connection() const { return connection_.get(); }

 private:
  static void Connected(GObject* source, GAsyncResult* result, gpointer data);

  GCancellablePtr cancellable_;
  GDBusConnectionPtr connection_;
  std::vector<std::function<void(GDBusConnection&)>> waiting_;
};

}  // namespace app
