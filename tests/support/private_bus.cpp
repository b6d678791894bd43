/*
 * Starts a dbus-daemon as a child process, reads the address it prints through a pipe, and
 * connects to that address; the destructor sends SIGTERM and reaps the child. Method calls go out
 * asynchronously through GDBus, and CallAndWait runs the main loop with WaitUntil until the
 * callback marks a shared reply as answered, so a service in this same process can still answer.
 * The property and name-owner helpers are such calls with fixed interfaces. SignalRecorder
 * subscribes for its lifetime and appends each signal with a reference to its parameters, which
 * Since and ChangedValue then filter.
 */
#include "tests/support/private_bus.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "tests/support/wait.h"

namespace testsupport {

// A null variant gives "(null)" instead of reaching g_variant_print; TRUE adds type annotations.
std::string Printed(GVariant* value) { return value ? app::TakeGlibString(g_variant_print(value, TRUE)) : "(null)"; }

PrivateBus::PrivateBus(const std::string& daemon) {
  // --print-address=1 makes the daemon write its address to descriptor 1, which is the pipe read
  // into `out`; --nofork keeps the spawned pid the daemon's own.
  gchar* argv[] = {const_cast<gchar*>(daemon.c_str()), const_cast<gchar*>("--session"), const_cast<gchar*>("--nofork"),
                   const_cast<gchar*>("--print-address=1"), nullptr};
  GPid pid = -1;
  gint out = -1;
  // Its complaints about the test machine's limits (file descriptors) are no part of any test.
  if (!g_spawn_async_with_pipes(nullptr, argv, nullptr,
                                GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDERR_TO_DEV_NULL), nullptr, nullptr,
                                &pid, nullptr, &out, nullptr, nullptr))
    return;
  // Set only after a successful spawn: on failure pid_ stays -1 and the address stays empty, so
  // Started is false and the destructor does nothing.
  pid_ = pid;
  // The daemon writes its address once it listens; a test machine under load gets its time.
  std::string line;
  // At most 200 polls of 100 ms, about 20 s, until a line feed arrives; an empty poll still counts
  // a round, and a read of zero or an error (the daemon closed its output) stops at once.
  for (int waited = 0; line.find('\n') == std::string::npos && waited < 200; ++waited) {
    pollfd ready{out, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(out, buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  close(out);
  // Without a line feed address_ stays empty and Connect returns null.
  if (const auto end = line.find('\n'); end != std::string::npos) address_ = line.substr(0, end);
}

PrivateBus::~PrivateBus() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // The child was spawned without reaping, so this waitpid collects it and leaves no zombie.
  waitpid(pid_, &status, 0);
}

ConnectionPtr PrivateBus::Connect() const {
  if (address_.empty()) return nullptr;
  // MESSAGE_BUS_CONNECTION sends Hello, so the connection gets a unique name; errors are discarded
  // and give null.
  return ConnectionPtr(
      g_dbus_connection_new_for_address_sync(address_.c_str(),
                                             GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                             nullptr, nullptr, nullptr));
}

namespace {

void Answered(GObject* source, GAsyncResult* result, gpointer data) {
  // The reply outlives a call whose wait ended: it is shared with the caller.
  const std::unique_ptr<std::shared_ptr<BusReply>> owner(static_cast<std::shared_ptr<BusReply>*>(data));
  BusReply& reply = **owner;
  GError* error = nullptr;
  reply.Value = VariantPtr(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error));
  if (error) {
    const app::GCharsPtr remote(g_dbus_error_get_remote_error(error));
    // The peer's D-Bus error name when the error came from the bus, else "(local) " followed by
    // the GError code.
    reply.ErrorName = remote ? remote.get() : "(local) " + std::to_string(error->code);
    // Takes the remote error name prefix out of the message so ErrorMessage holds only the text.
    g_dbus_error_strip_remote_error(error);
    reply.ErrorMessage = error->message;
    g_error_free(error);
  }
  reply.Answered = true;
}

}  // namespace

BusReply CallAndWait(GDBusConnection* connection, const std::string& destination, const std::string& path,
                     const std::string& interface, const std::string& method, GVariant* parameters,
                     std::chrono::milliseconds timeout) {
  // Shared so that a callback arriving after WaitUntil gave up writes into a live object, not a
  // dead stack frame.
  auto reply = std::make_shared<BusReply>();
  g_dbus_connection_call(connection, destination.c_str(), path.c_str(), interface.c_str(), method.c_str(), parameters,
                         nullptr, G_DBUS_CALL_FLAGS_NONE, static_cast<int>(timeout.count()), nullptr, &Answered,
                         new std::shared_ptr<BusReply>(reply));
  // One second beyond the D-Bus timeout so GDBus's own timeout error arrives first; the result is
  // read from Answered instead.
  WaitUntil([&] { return reply->Answered; }, timeout + std::chrono::seconds(1));
  BusReply result;
  result.Answered = reply->Answered;
  result.Value = std::move(reply->Value);
  result.ErrorName = reply->ErrorName;
  result.ErrorMessage = reply->ErrorMessage;
  return result;
}

BusReply GetProperty(GDBusConnection* connection, const std::string& destination, const std::string& path,
                     const std::string& interface, const std::string& property) {
  return CallAndWait(connection, destination, path, "org.freedesktop.DBus.Properties", "Get",
                     g_variant_new("(ss)", interface.c_str(), property.c_str()));
}

VariantPtr PropertyValue(GDBusConnection* connection, const std::string& destination, const std::string& path,
                         const std::string& interface, const std::string& property) {
  const BusReply reply = GetProperty(connection, destination, path, interface, property);
  if (!reply.Ok()) return nullptr;
  GVariant* boxed = nullptr;
  // The Get reply is "(v)"; boxed is a new reference that VariantPtr then owns.
  g_variant_get(reply.Value.get(), "(v)", &boxed);
  return VariantPtr(boxed);
}

BusReply SetProperty(GDBusConnection* connection, const std::string& destination, const std::string& path,
                     const std::string& interface, const std::string& property, GVariant* value) {
  return CallAndWait(connection, destination, path, "org.freedesktop.DBus.Properties", "Set",
                     g_variant_new("(ssv)", interface.c_str(), property.c_str(), value));
}

std::string NameOwner(GDBusConnection* connection, const std::string& name) {
  const BusReply reply = CallAndWait(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "GetNameOwner", g_variant_new("(s)", name.c_str()));
  if (!reply.Ok()) return "";
  const gchar* owner = nullptr;
  // "&s" borrows the string from the reply; the returned std::string copies it before reply is
  // destroyed.
  g_variant_get(reply.Value.get(), "(&s)", &owner);
  return owner;
}

SignalRecorder::SignalRecorder(GDBusConnection* connection, const std::string& path) : connection_(connection) {
  // Only the path filters: null sender, interface, member and argument match any. `this` is the
  // user data, which is why copying is deleted.
  id_ = g_dbus_connection_signal_subscribe(connection, nullptr, nullptr, nullptr, path.c_str(), nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, &SignalRecorder::Received, this, nullptr);
}

SignalRecorder::~SignalRecorder() { g_dbus_connection_signal_unsubscribe(connection_, id_); }

void SignalRecorder::Received(GDBusConnection* /*connection*/, const gchar* sender, const gchar* /*path*/,
                              const gchar* interface, const gchar* member, GVariant* parameters, gpointer data) {
  // parameters is only borrowed during the callback, hence the extra reference; sender can be null
  // on a connection without a bus.
  static_cast<SignalRecorder*>(data)->signals_.push_back(
      Signal{sender ? sender : "", interface, member, VariantPtr(g_variant_ref(parameters))});
}

std::vector<const SignalRecorder::Signal*> SignalRecorder::Since(std::size_t from, const std::string& member) const {
  std::vector<const Signal*> found;
  // The pointers stay valid only until the next signal is appended, which can happen whenever the
  // main loop runs.
  for (std::size_t i = from; i < signals_.size(); ++i)
    if (signals_[i].Member == member) found.push_back(&signals_[i]);
  return found;
}

VariantPtr ChangedValue(const SignalRecorder::Signal& signal, const std::string& property) {
  if (signal.Member != "PropertiesChanged") return nullptr;
  // PropertiesChanged carries (sa{sv}as); child 1 is the changed-values dictionary, and a property
  // listed only as invalidated gives null.
  const VariantPtr changed(g_variant_get_child_value(signal.Parameters.get(), 1));
  return VariantPtr(g_variant_lookup_value(changed.get(), property.c_str(), nullptr));
}

}  // namespace testsupport
