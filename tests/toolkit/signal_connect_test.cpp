// The signal connect helper on a GObject type of this test's own, so no display is needed: each kind
// of answer reaches the emitter as GTK expects it, a handler that throws answers the default and its
// exception reaches the application, handlers run before or after the class's own one as asked, a
// lambda lives exactly as long as its connection, and a handler of the wrong shape is refused.
#include "toolkit/signal_connect.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace toolkit {
namespace {

using Log = std::vector<std::string>;
constexpr char kLogKey[] = "signal-test-log";

Log& LogOf(GObject* emitter) { return *static_cast<Log*>(g_object_get_data(emitter, kLogKey)); }

// The class's own handler of "told".
void ToldByDefault(GObject* emitter, gint value, gpointer /*data*/) {
  LogOf(emitter).push_back("default " + std::to_string(value));
}

// Three signals, each passing one int: "told" answers nothing and has a handler of the class, "asked"
// answers a gboolean and stops at the first handler that answers TRUE, "named" answers a new string.
void InitEmitterClass(gpointer klass, gpointer /*data*/) {
  const GType type = G_TYPE_FROM_CLASS(klass);
  g_signal_new_class_handler("told", type, G_SIGNAL_RUN_LAST, G_CALLBACK(ToldByDefault), nullptr, nullptr, nullptr,
                             G_TYPE_NONE, 1, G_TYPE_INT);
  g_signal_new("asked", type, G_SIGNAL_RUN_LAST, 0, g_signal_accumulator_true_handled, nullptr, nullptr, G_TYPE_BOOLEAN,
               1, G_TYPE_INT);
  g_signal_new("named", type, G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr, G_TYPE_STRING, 1, G_TYPE_INT);
}

GType EmitterType() {
  static const GType type =
      g_type_register_static_simple(G_TYPE_OBJECT, "ToolkitSignalTestEmitter", sizeof(GObjectClass), InitEmitterClass,
                                    sizeof(GObject), nullptr, GTypeFlags(0));
  return type;
}

struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using EmitterPtr = std::unique_ptr<GObject, Unref>;

EmitterPtr MakeEmitter(Log& log) {
  EmitterPtr emitter(G_OBJECT(g_object_new(EmitterType(), nullptr)));
  g_object_set_data(emitter.get(), kLogKey, &log);
  return emitter;
}

void ToldToAFunction(GObject* emitter, gint value) { LogOf(emitter).push_back("function " + std::to_string(value)); }

// Handlers that throw for a negative value.
class Listener {
 public:
  explicit Listener(std::string name) : name_(std::move(name)) {}

  void Told(GObject* emitter, gint value) {
    LogOf(emitter).push_back(name_ + " " + std::to_string(value));
    if (value < 0) throw std::runtime_error(name_ + " failed");
  }
  bool Asked(GObject* emitter, gint value) {
    LogOf(emitter).push_back(name_ + " asked " + std::to_string(value));
    if (value < 0) throw std::runtime_error(name_ + " failed");
    return value > 0;
  }
  std::string Named(GObject* /*emitter*/, gint value) {
    if (value < 0) throw std::runtime_error(name_ + " failed");
    return name_ + " " + std::to_string(value);
  }

 private:
  std::string name_;
};

// What the emitter got back from one emission, as text: "TRUE"/"FALSE", the string, or "-".
std::string Emit(GObject* emitter, const char* signal, gint value) {
  const std::string name = signal;
  if (name == "asked") {
    gboolean handled = 7;  // neither TRUE nor FALSE: overwritten by the emission
    g_signal_emit_by_name(emitter, signal, value, &handled);
    return handled == TRUE ? "TRUE" : handled == FALSE ? "FALSE" : "gboolean " + std::to_string(handled);
  }
  if (name == "named") {
    gchar* text = nullptr;
    g_signal_emit_by_name(emitter, signal, value, &text);
    const std::string answer = text ? text : "(null)";
    g_free(text);
    return answer;
  }
  g_signal_emit_by_name(emitter, signal, value);
  return "-";
}

class SignalConnect : public testing::Test {
 protected:
  void SetUp() override {
    application_.emplace();
    application_->OnException = [this](TObject* sender, const std::exception& e) {
      EXPECT_EQ(sender, &*application_);
      errors_.push_back(e.what());
    };
  }

  Log log_;
  EmitterPtr emitter_ = MakeEmitter(log_);
  Log errors_;
  std::optional<TApplication> application_;
};

TEST_F(SignalConnect, EachAnswerReachesTheEmitterAndAThrowAnswersTheDefaultAndReachesTheApplication) {
  Listener first("first"), second("second");
  ConnectSignal<&Listener::Told>(emitter_.get(), "told", &first);
  ConnectSignal<&Listener::Told>(emitter_.get(), "told", &second);
  ConnectSignal<&Listener::Asked>(emitter_.get(), "asked", &first);
  ConnectSignal<&Listener::Named>(emitter_.get(), "named", &first);

  struct Case {
    const char* signal;
    gint value;
    std::string answer;
    Log log;
    Log errors;
  };
  const std::vector<Case> cases = {
      {"told", 3, "-", {"first 3", "second 3", "default 3"}, {}},
      // The first handler's throw stops neither the second handler nor the class's.
      {"told", -1, "-", {"first -1", "second -1", "default -1"}, {"first failed", "second failed"}},
      {"asked", 1, "TRUE", {"first asked 1"}, {}},
      {"asked", 0, "FALSE", {"first asked 0"}, {}},
      {"asked", -1, "FALSE", {"first asked -1"}, {"first failed"}},
      {"named", 2, "first 2", {}, {}},
      {"named", -1, "", {}, {"first failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signal) + " " + std::to_string(c.value));
    log_.clear();
    errors_.clear();
    EXPECT_EQ(Emit(emitter_.get(), c.signal, c.value), c.answer);
    EXPECT_EQ(log_, c.log);
    EXPECT_EQ(errors_, c.errors);
  }
}

TEST_F(SignalConnect, HandlersRunBeforeOrAfterTheClassHandlerAsAsked) {
  Listener before("before"), after("after");
  // Connected in the other order than they run.
  ConnectSignal<&Listener::Told>(emitter_.get(), "told", &after, SignalOrder::AfterDefault);
  ConnectSignal<&Listener::Told>(emitter_.get(), "told", &before, SignalOrder::BeforeDefault);
  ConnectSignal(
      emitter_.get(), "told",
      [](GObject* emitter, gint value) { LogOf(emitter).push_back("lambda " + std::to_string(value)); },
      SignalOrder::AfterDefault);
  ConnectSignal(emitter_.get(), "told", &ToldToAFunction);
  Emit(emitter_.get(), "told", 5);
  EXPECT_EQ(log_, (Log{"before 5", "function 5", "default 5", "after 5", "lambda 5"}));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SignalConnect, ALambdaLivesAsLongAsItsConnectionAndAMethodsObjectIsTheConnectionsData) {
  auto uses = std::make_shared<int>(0);
  const gulong id = ConnectSignal(emitter_.get(), "told", [uses](GObject*, gint) mutable { ++*uses; });
  ASSERT_NE(id, 0u);
  EXPECT_EQ(uses.use_count(), 2);
  Emit(emitter_.get(), "told", 1);
  EXPECT_EQ(*uses, 1);
  g_signal_handler_disconnect(emitter_.get(), id);
  EXPECT_EQ(uses.use_count(), 1) << "the disconnected lambda was kept";
  Emit(emitter_.get(), "told", 1);
  EXPECT_EQ(*uses, 1);

  ConnectSignal(emitter_.get(), "asked", [uses](GObject*, gint) { return *uses > 0; });
  EXPECT_EQ(uses.use_count(), 2);
  EXPECT_EQ(Emit(emitter_.get(), "asked", 0), "TRUE");
  emitter_.reset();
  EXPECT_EQ(uses.use_count(), 1) << "the lambda outlived its emitter";

  // Disconnecting by the object removes every method connected for it, and only those.
  Log log;
  EmitterPtr emitter = MakeEmitter(log);
  Listener listener("listener"), other("other");
  ConnectSignal<&Listener::Told>(emitter.get(), "told", &listener);
  ConnectSignal<&Listener::Asked>(emitter.get(), "asked", &listener);
  ConnectSignal<&Listener::Told>(emitter.get(), "told", &other);
  EXPECT_EQ(g_signal_handlers_disconnect_by_data(emitter.get(), &listener), 2u);
  Emit(emitter.get(), "told", 4);
  EXPECT_EQ(log, (Log{"other 4", "default 4"}));
}

TEST_F(SignalConnect, AHandlerOfTheWrongShapeIsRefusedAndNothingIsConnected) {
  Listener listener("listener");
  const auto connects = [&](auto connect) {
    try {
      connect();
    } catch (const Exception& e) {
      return std::string(e.what());
    }
    return std::string("connected");
  };
  struct Case {
    const char* what;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a gboolean answer to a signal that wants none",
       connects([&] { ConnectSignal<&Listener::Asked>(emitter_.get(), "told", &listener); })},
      {"no answer to a signal that wants a gboolean",
       connects([&] { ConnectSignal<&Listener::Told>(emitter_.get(), "asked", &listener); })},
      {"a missing argument",
       connects([&] { ConnectSignal(emitter_.get(), "named", [](GObject*) { return std::string(); }); })},
      {"an argument too many", connects([&] { ConnectSignal(emitter_.get(), "told", [](GObject*, gint, gint) {}); })},
      {"a signal the type does not have",
       connects([&] { ConnectSignal<&Listener::Told>(emitter_.get(), "no-such-signal", &listener); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(c.message, "connected");
    EXPECT_NE(c.message.find("ToolkitSignalTestEmitter"), std::string::npos) << c.message;
  }
  for (const char* signal : {"told", "asked", "named"})
    EXPECT_FALSE(g_signal_has_handler_pending(emitter_.get(), g_signal_lookup(signal, EmitterType()), 0, FALSE))
        << signal;
}

}  // namespace
}  // namespace toolkit
