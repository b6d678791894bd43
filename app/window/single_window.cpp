#include "app/window/single_window.h"

#include <gdk/gdk.h>

#include "app/logic/application_id.h"
#include "app/logic/command_line_options.h"
#include "app/window/program_window.h"
#include "app/window/session_bus.h"
#include "toolkit/signal_connect.h"

namespace app {

SingleWindow::SingleWindow() {
  // GLib's own search for a bus would start one through dbus-launch: without a bus the session names,
  // every start is a window of its own.
  if (SessionBus::SessionAddress().empty()) return;
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return;
  application_.reset(
      g_application_new(ApplicationId(gdk_display_get_name(display)).c_str(), G_APPLICATION_HANDLES_COMMAND_LINE));
  GError* failure = nullptr;
  if (!g_application_register(application_.get(), nullptr, &failure)) {
    const GErrorPtr error(failure);
    application_.reset();
    return;
  }
  // The bus going away later ends nothing but the handing over: GLib's shared connection would end
  // the program with it.
  if (GDBusConnection* connection = g_application_get_dbus_connection(application_.get()))
    g_dbus_connection_set_exit_on_close(connection, FALSE);
}

SingleWindow::~SingleWindow() {
  if (application_) g_signal_handlers_disconnect_by_data(application_.get(), this);
}

bool SingleWindow::WindowOpenElsewhere() const {
  return application_ && g_application_get_is_remote(application_.get());
}

int SingleWindow::HandOver(const std::vector<std::string>& files, bool enqueue) {
  // Names the window reads back as they are: absolute, after "--".
  std::vector<std::string> words = HandOverArguments(files, enqueue);
  std::string program = "vidmora";
  std::vector<char*> argv{program.data()};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return g_application_run(application_.get(), static_cast<int>(argv.size() - 1), argv.data());
}

void SingleWindow::Serve(ProgramWindow& window) {
  if (!application_) return;
  window_ = &window;
  toolkit::ConnectSignal<&SingleWindow::CommandLine>(application_.get(), "command-line", this);
}

int SingleWindow::CommandLine(GApplication* /*application*/, GApplicationCommandLine* commandLine) {
  int count = 0;
  const GStrvPtr arguments(g_application_command_line_get_arguments(commandLine, &count));
  std::vector<std::string> words;
  for (int i = 1; i < count; ++i) words.emplace_back(arguments.get()[i]);
  const char* folder = g_application_command_line_get_cwd(commandLine);
  const CommandLineRequest request = ParseCommandLine(words, folder ? folder : "/");
  // A later start answers --help, --version and wrong options itself; only files come here.
  if (request.What != CommandLineRequest::Kind::Run) return kExitUsageError;
  window_->TakeHandedOver(request.Files, request.Enqueue);
  return 0;
}

}  // namespace app
