#include "app/window/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <utility>

#include "toolkit/application.h"

namespace app {

SessionBus::SessionBus(const std::string& address) : cancellable_(g_cancellable_new()) {
  if (address.empty()) return;
  // A connection of the program's own, not GLib's shared one: its end (the bus going away) ends
  // nothing but the services on it.
  g_dbus_connection_new_for_address(address.c_str(),
                                    GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                    nullptr, cancellable_.get(), &SessionBus::Connected, this);
}

SessionBus::SessionBus(GDBusConnection& connection)
    : cancellable_(g_cancellable_new()), connection_(static_cast<GDBusConnection*>(g_object_ref(&connection))) {}

SessionBus::~SessionBus() {
  // A connection still being made answers with "cancelled", which touches nothing of this object.
  g_cancellable_cancel(cancellable_.get());
  // What was said last (the answer to a Quit, a name given back) still leaves: the flush keeps the
  // connection until its messages are written, and nothing waits for it here.
  if (connection_) g_dbus_connection_flush(connection_.get(), nullptr, nullptr, nullptr);
}

std::string SessionBus::SessionAddress() {
  // An address GLib cannot use ("disabled:", a mistyped one) names no bus, and the socket is not looked
  // for either: the session said where its bus is.
  if (const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS"); named && *named)
    return g_dbus_is_supported_address(named, nullptr) ? named : "";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat st {};
  if (stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
  const GCharsPtr escaped(g_dbus_address_escape_value(socket.c_str()));
  return std::string("unix:path=") + escaped.get();
}

void SessionBus::WhenConnected(std::function<void(GDBusConnection&)> ready) {
  if (connection_)
    ready(*connection_);
  else
    waiting_.push_back(std::move(ready));
}

void SessionBus::Connected(GObject* /*source*/, GAsyncResult* result, gpointer data) {
  GError* failure = nullptr;
  GDBusConnectionPtr connection(g_dbus_connection_new_for_address_finish(result, &failure));
  const GErrorPtr error(failure);
  // Cancelled: the object is gone. Any other failure: no bus, as when none is named.
  if (!connection) return;
  auto& bus = *static_cast<SessionBus*>(data);
  bus.connection_ = std::move(connection);
  toolkit::GuardCallback([&] {
    for (auto& ready : std::exchange(bus.waiting_, {})) ready(*bus.connection_);
  });
}

}  // namespace app
