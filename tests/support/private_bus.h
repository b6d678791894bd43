// A session bus of the test's own (dbus-daemon started and ended by the test), the test's connections
// to it, and calls and signals seen from there. Calls wait on the GLib main loop, never blocking it: the
// service called may be the window in this very process.
#pragma once

#include <gio/gio.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/logic/glib_memory.h"

namespace testsupport {

using VariantPtr = app::GlibOwned<GVariant, g_variant_unref>;
using ConnectionPtr = app::GlibOwned<GDBusConnection, g_object_unref>;

// Takes a floating or new variant; null stays null.
inline VariantPtr OwnVariant(GVariant* value) { return VariantPtr(value ? g_variant_ref_sink(value) : nullptr); }
// The variant as GLib prints it, with its types.
std::string Printed(GVariant* value);

class PrivateBus {
 public:
  // Starts `daemon` (dbus-daemon) with the session bus's configuration on an address of its own.
  explicit PrivateBus(const std::string& daemon);
  // Ends the daemon: every connection to it closes.
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool Started() const { return !address_.empty(); }
  const std::string& Address() const { return address_; }
  pid_t Pid() const { return pid_; }
  // A new connection to the bus, made at once; null when it cannot be made.
  ConnectionPtr Connect() const;

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// The answer to a method call: its value, or the D-Bus error's name and message.
struct BusReply {
  bool Answered = false;
  VariantPtr Value;
  std::string ErrorName;
  std::string ErrorMessage;
  bool Ok() const { return Answered && ErrorName.empty(); }
};

// Calls `method` and runs the main loop until the answer comes (or `timeout`). `parameters` may be
// floating; it is consumed.
BusReply CallAndWait(GDBusConnection* connection, const std::string& destination, const std::string& path,
                     const std::string& interface, const std::string& method, GVariant* parameters = nullptr,
                     std::chrono::milliseconds timeout = std::chrono::seconds(20));
// org.freedesktop.DBus.Properties.Get / Set / GetAll on `path` of `destination`.
BusReply GetProperty(GDBusConnection* connection, const std::string& destination, const std::string& path,
                     const std::string& interface, const std::string& property);
VariantPtr PropertyValue(GDBusConnection* connection, const std::string& destination, const std::string& path,
                         const std::string& interface, const std::string& property);
BusReply SetProperty(GDBusConnection* connection, const std::string& destination, const std::string& path,
                     const std::string& interface, const std::string& property, GVariant* value);
// The owner of `name` on the bus (its unique name), "" when none.
std::string NameOwner(GDBusConnection* connection, const std::string& name);

// Every signal sent from `path` (any interface) while it lives, in order.
class SignalRecorder {
 public:
  struct Signal {
    std::string Sender;
    std::string Interface;
    std::string Member;
    VariantPtr Parameters;
  };
  SignalRecorder(GDBusConnection* connection, const std::string& path);
  ~SignalRecorder();
  SignalRecorder(const SignalRecorder&) = delete;
  SignalRecorder& operator=(const SignalRecorder&) = delete;

  const std::vector<Signal>& Signals() const { return signals_; }
  std::size_t Count() const { return signals_.size(); }
  // The signals from index `from` on whose member is `member`.
  std::vector<const Signal*> Since(std::size_t from, const std::string& member) const;

 private:
  static void Received(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar* interface,
                       const gchar* member, GVariant* parameters, gpointer data);
  GDBusConnection* connection_;
  unsigned id_ = 0;
  std::vector<Signal> signals_;
};

// The value a PropertiesChanged signal gives `property`, or null when it does not name it.
VariantPtr ChangedValue(const SignalRecorder::Signal& signal, const std::string& property);

}  // namespace testsupport
