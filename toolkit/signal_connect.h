// Connecting C++ handlers to GObject signals. Whatever is connected here runs inside GuardCallback:
// an exception it throws goes to the application's exception handling and never into GTK's C code,
// and no handler can be connected without that guard.
//
//   ConnectSignal<&TButton::Clicked>(widget, "clicked", this);          // a method of `this`
//   ConnectSignal(widget, "size-allocate", [](GtkWidget*, GtkAllocation* a) { ... });  // a lambda
//   ConnectSignal(widget, "expose-event", &DrawText, SignalOrder::AfterDefault);     // a function
//
// A handler takes the signal's arguments as GTK documents them, the emitting object first, without
// the trailing user data. It answers in C++: void; bool for the signals that answer gboolean (true:
// handled, GTK stops there); int for those that answer gint (an exit status, "command-line" of a
// GApplication); std::string for those that answer a newly allocated string ("format-value" of a
// scale). A handler that throws answers false (GTK goes on), 0 or an empty string.
//
// A method's object is the connection's data, so g_signal_handlers_disconnect_by_data(instance, object)
// removes what was connected for it. A lambda or a function is copied into the connection and goes
// with it.
// The signal's own description is checked at connect time: a handler with another number of arguments
// or another kind of answer throws Exception there instead of corrupting the stack when it is called.
#pragma once

#include <glib-object.h>

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "toolkit/application.h"

namespace toolkit {

// Whether the handler runs before or after the class's own handler of the signal (g_signal_connect or
// g_signal_connect_after).
enum class SignalOrder { BeforeDefault, AfterDefault };

namespace signal_detail {

// The C answer of a handler whose C++ answer is R, and the answer of one that threw.
template <class R>
struct Answer {
  static_assert(sizeof(R) == 0, "a signal handler answers void, bool, int or std::string");
};
template <>
struct Answer<void> {
  using C = void;
  static constexpr GType kType = G_TYPE_NONE;
};
template <>
struct Answer<bool> {
  using C = gboolean;
  static constexpr GType kType = G_TYPE_BOOLEAN;
  static gboolean ToC(bool handled) { return handled ? TRUE : FALSE; }
};
template <>
struct Answer<int> {
  using C = gint;
  static constexpr GType kType = G_TYPE_INT;
  static gint ToC(int value) { return value; }
};
template <>
struct Answer<std::string> {
  using C = gchar*;
  static constexpr GType kType = G_TYPE_STRING;
  static gchar* ToC(const std::string& text) { return g_strdup(text.c_str()); }
};

// Throws Exception unless `signal` of the instance's type takes `arguments` arguments after the
// instance and answers `answer`.
void CheckShape(gpointer instance, const char* signal, std::size_t arguments, GType answer);
gulong Connect(gpointer instance, const char* signal, GCallback callback, gpointer data, GClosureNotify release,
               SignalOrder order);

// Runs the handler inside the guard and turns its answer into C. A throw leaves R{} (false, "").
template <class R, class Body>
typename Answer<R>::C RunGuarded(Body&& body) noexcept {
  if constexpr (std::is_void_v<R>) {
    GuardCallback(std::forward<Body>(body));
  } else {
    R answer{};
    GuardCallback([&] { answer = body(); });
    return Answer<R>::ToC(answer);
  }
}

// The call signature R(Instance, Args...) of a method, a function or a lambda.
template <class Callable>
struct SignatureOf : SignatureOf<decltype(&Callable::operator())> {};
template <class R, class... Args>
struct SignatureOf<R (*)(Args...)> {
  using Type = R(Args...);
};
template <class Class, class R, class... Args>
struct SignatureOf<R (Class::*)(Args...)> {
  using Type = R(Args...);
};
template <class Class, class R, class... Args>
struct SignatureOf<R (Class::*)(Args...) const> {
  using Type = R(Args...);
};

template <class Member>
struct ClassOf;
template <class Class, class Member>
struct ClassOf<Member Class::*> {
  using Type = Class;
};

// The C callback of a method: the object is the connection's data.
template <auto Method, class Signature = typename SignatureOf<decltype(Method)>::Type>
struct MethodTrampoline;
template <auto Method, class R, class Instance, class... Args>
struct MethodTrampoline<Method, R(Instance, Args...)> {
  using Class = typename ClassOf<decltype(Method)>::Type;
  using Result = R;
  static constexpr std::size_t kArguments = sizeof...(Args);
  static typename Answer<R>::C Call(Instance instance, Args... args, gpointer data) noexcept {
    return RunGuarded<R>([&]() -> R { return (static_cast<Class*>(data)->*Method)(instance, args...); });
  }
};

// The C callback of a callable that the connection owns as its data.
template <class Handler, class Signature = typename SignatureOf<Handler>::Type>
struct HandlerTrampoline;
template <class Handler, class R, class Instance, class... Args>
struct HandlerTrampoline<Handler, R(Instance, Args...)> {
  using Result = R;
  static constexpr std::size_t kArguments = sizeof...(Args);
  static typename Answer<R>::C Call(Instance instance, Args... args, gpointer data) noexcept {
    return RunGuarded<R>([&]() -> R { return (*static_cast<Handler*>(data))(instance, args...); });
  }
  static void Release(gpointer data, GClosure* /*closure*/) { delete static_cast<Handler*>(data); }
};

}  // namespace signal_detail

// Connects the method `Method` of `object` to `signal` of `instance`; returns the handler's id.
// The object must outlive the connection, or disconnect it first.
template <auto Method, class Object>
gulong ConnectSignal(gpointer instance, const char* signal, Object* object,
                     SignalOrder order = SignalOrder::BeforeDefault) {
  static_assert(std::is_member_function_pointer_v<decltype(Method)>, "ConnectSignal<&Class::Method> takes a method");
  using Trampoline = signal_detail::MethodTrampoline<Method>;
  using Class = typename Trampoline::Class;
  static_assert(std::is_base_of_v<Class, Object>, "the method is not one of the object's");
  signal_detail::CheckShape(instance, signal, Trampoline::kArguments,
                            signal_detail::Answer<typename Trampoline::Result>::kType);
  return signal_detail::Connect(instance, signal, reinterpret_cast<GCallback>(&Trampoline::Call),
                                static_cast<Class*>(object), nullptr, order);
}

// Connects a lambda (or a function, or another object with one call operator) to `signal` of
// `instance`; the connection owns a copy of it from here on. Returns the handler's id.
template <class Handler>
gulong ConnectSignal(gpointer instance, const char* signal, Handler&& handler,
                     SignalOrder order = SignalOrder::BeforeDefault) {
  using Stored = std::decay_t<Handler>;
  static_assert(!std::is_member_function_pointer_v<Stored>, "a method is connected as ConnectSignal<&Class::Method>");
  using Trampoline = signal_detail::HandlerTrampoline<Stored>;
  signal_detail::CheckShape(instance, signal, Trampoline::kArguments,
                            signal_detail::Answer<typename Trampoline::Result>::kType);
  auto stored = std::make_unique<Stored>(std::forward<Handler>(handler));
  const gulong id = signal_detail::Connect(instance, signal, reinterpret_cast<GCallback>(&Trampoline::Call),
                                           stored.get(), &Trampoline::Release, order);
  // Connected, the handler belongs to the connection: GLib hands it to Release when the handler is
  // disconnected or the instance is finalized.
  if (id != 0) static_cast<void>(stored.release());
  return id;
}

}  // namespace toolkit
