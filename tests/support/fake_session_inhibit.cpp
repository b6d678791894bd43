/*
 * Serves a fake ScreenSaver or GNOME SessionManager inhibit interface on a test's bus. The
 * constructor registers the object, owns the name and waits until the name is acquired. MethodCall
 * records each call and hands out or releases cookies, and OwnerChanged releases the cookies of a
 * caller that leaves the bus. Release keeps held_ and holders_ in step.
 */
#include "tests/support/fake_session_inhibit.h"

#include <algorithm>

#include "tests/support/wait.h"

namespace testsupport {

namespace {

constexpr const char* kScreenSaverXml = R"(<node><interface name="org.freedesktop.ScreenSaver">
  <method name="Inhibit"><arg direction="in" type="s"/><arg direction="in" type="s"/>
    <arg direction="out" type="u"/></method>
  <method name="UnInhibit"><arg direction="in" type="u"/></method>
</interface></node>)";

constexpr const char* kSessionManagerXml = R"(<node><interface name="org.gnome.SessionManager">
  <method name="Inhibit"><arg direction="in" type="s"/><arg direction="in" type="u"/>
    <arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="out" type="u"/></method>
  <method name="Uninhibit"><arg direction="in" type="u"/></method>
</interface></node>)";

}  // namespace

FakeSessionInhibit::FakeSessionInhibit(GDBusConnection* connection, Kind kind, bool refuse)
    : connection_(connection), kind_(kind), refuse_(refuse) {
  const bool screenSaver = kind_ == Kind::ScreenSaver;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(screenSaver ? kScreenSaverXml : kSessionManagerXml, nullptr);
  // Only method calls are served, with no property getter or setter; the table is static because
  // the registration keeps pointing at it.
  static const GDBusInterfaceVTable vtable = {&FakeSessionInhibit::MethodCall, nullptr, nullptr, {}};
  registration_ = g_dbus_connection_register_object(
      connection_, screenSaver ? "/org/freedesktop/ScreenSaver" : "/org/gnome/SessionManager", node->interfaces[0],
      &vtable, this, nullptr, nullptr);
  g_dbus_node_info_unref(node);
  owner_ = g_bus_own_name_on_connection(
      connection_, screenSaver ? "org.freedesktop.ScreenSaver" : "org.gnome.SessionManager",
      G_BUS_NAME_OWNER_FLAGS_NONE,
      +[](GDBusConnection*, const gchar*, gpointer data) { static_cast<FakeSessionInhibit*>(data)->ready_ = true; },
      nullptr, this, nullptr);
  // Waits until the name-acquired callback has set ready_, so the test's first call finds an
  // owner.
  WaitUntil([&] { return ready_; });
}

FakeSessionInhibit::~FakeSessionInhibit() {
  for (const unsigned watch : watches_) g_dbus_connection_signal_unsubscribe(connection_, watch);
  g_bus_unown_name(owner_);
  g_dbus_connection_unregister_object(connection_, registration_);
}

std::size_t FakeSessionInhibit::Count(const std::string& what) const {
  return static_cast<std::size_t>(
      std::count_if(events_.begin(), events_.end(), [&](const Event& e) { return e.What == what; }));
}

void FakeSessionInhibit::MethodCall(GDBusConnection* connection, const gchar* sender, const gchar* /*path*/,
                                    const gchar* /*interface*/, const gchar* method, GVariant* parameters,
                                    GDBusMethodInvocation* invocation, gpointer data) {
  auto& fake = *static_cast<FakeSessionInhibit*>(data);
  Event event;
  event.Caller = sender;
  // Both services call the acquire method Inhibit; any other method, including SessionManager's
  // Uninhibit, is recorded as UnInhibit.
  if (std::string(method) == "Inhibit") {
    event.What = "Inhibit";
    const gchar* app = nullptr;
    const gchar* reason = nullptr;
    // ScreenSaver sends (app, reason) and SessionManager sends (app_id, xid, reason, flags); &s
    // borrows the strings from parameters, so they are copied into the event below.
    if (fake.kind_ == Kind::ScreenSaver)
      g_variant_get(parameters, "(&s&s)", &app, &reason);
    else
      g_variant_get(parameters, "(&su&su)", &app, &event.Xid, &reason, &event.Flags);
    event.App = app;
    event.Reason = reason;
    // A refused call is still recorded, with cookie 0, and nothing is held.
    if (fake.refuse_) {
      fake.events_.push_back(event);
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied", "refused");
      return;
    }
    // Cookies count up from 41, so the first Inhibit gets 41 and the next 42; none is reused.
    event.Cookie = fake.next_cookie_++;
    fake.held_.push_back(event.Cookie);
    fake.holders_.emplace_back(event.Cookie, sender);
    // Released when the caller leaves the bus, as the session's own services do.
    fake.watches_.push_back(g_dbus_connection_signal_subscribe(
        connection, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus", sender,
        G_DBUS_SIGNAL_FLAGS_NONE, &FakeSessionInhibit::OwnerChanged, &fake, nullptr));
    // Each Inhibit adds its own watch, filtered on the caller's name as arg0, and every watch
    // stays until destruction.
    fake.events_.push_back(event);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", event.Cookie));
    return;
  }
  event.What = "UnInhibit";
  g_variant_get(parameters, "(u)", &event.Cookie);
  fake.events_.push_back(event);
  fake.Release(event.Cookie);
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

void FakeSessionInhibit::OwnerChanged(GDBusConnection* /*connection*/, const gchar* /*sender*/, const gchar* /*path*/,
                                      const gchar* /*interface*/, const gchar* /*signal*/, GVariant* parameters,
                                      gpointer data) {
  auto& fake = *static_cast<FakeSessionInhibit*>(data);
  const gchar* name = nullptr;
  const gchar* newOwner = nullptr;
  // The old owner, the middle field, is skipped by passing a null pointer.
  g_variant_get(parameters, "(&s&s&s)", &name, nullptr, &newOwner);
  // An empty new owner means the name has gone; a name that only changes owner keeps its cookies.
  if (*newOwner) return;
  // Cookies are gathered first because Release erases from holders_, which this loop is walking.
  std::vector<std::uint32_t> left;
  for (const auto& [cookie, caller] : fake.holders_)
    if (caller == name) left.push_back(cookie);
  for (const std::uint32_t cookie : left) {
    Event event;
    event.What = "CallerLeft";
    event.Caller = name;
    event.Cookie = cookie;
    fake.events_.push_back(event);
    fake.Release(cookie);
  }
}

// Removes every copy of the cookie from both lists; a cookie that is not held changes nothing.
void FakeSessionInhibit::Release(std::uint32_t cookie) {
  std::erase(held_, cookie);
  std::erase_if(holders_, [&](const auto& holder) { return holder.first == cookie; });
}

}  // namespace testsupport
