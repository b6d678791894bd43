// The program's own window, started by the same code as app/main.cpp starts it (app::ProgramWindow:
// the screenshot folder, the stored settings and positions, the recent files, all where the user's
// environment puts them: bench/overhead gives each run a home of its own), with a remote control
// for bench/overhead: it opens one clip when told to, through the open dialog or straight through the
// calls "Ouvrir" makes after the dialog, and reports what the benchmark times.
//
//   vidmora_overhead_driver CLIP [dialog|direct]
//   vidmora_overhead_driver --print-filter      prints the open dialog's entries and patterns
//
// Commands on standard input, one a line: "open" opens CLIP, "pause" presses the pause button,
// "quit" closes the window as a user does (the window's memory saves what it keeps), which ends the
// loop; so does the end of standard input.
// Reports on standard output, among the window's own debug lines, each beginning "bench: ":
//   bench: ready PID                            the window is shown and the loop runs
//   bench: play BEFORE_MONO AFTER_MONO BEFORE_BOOT CHILD_PID
//                                               around Play (direct) or from the dialog's answer to
//                                               the end of the click handler (dialog); nanoseconds
//   bench: onplay REALTIME_NS                   OnPlay was raised
//   bench: stop REALTIME_NS                     OnStop was raised
#include <gtk/gtk.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/window/playback_coordinator.h"
#include "app/window/program_window.h"
#include "toolkit/application.h"
#include "toolkit/process/child_reaper.h"

namespace {

// As app/main.cpp: a player stopped on the way out gets its time to end.
constexpr std::chrono::seconds kPlayerEndLimit{6};

std::int64_t Now(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void Report(const std::string& line) {
  std::fputs(("bench: " + line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

class Driver final : public app::PlaybackObserver {
 public:
  Driver(app::TForm1& form, std::string clip, bool viaDialog)
      : form_(form), clip_(std::move(clip)), via_dialog_(viaDialog), subscription_(form_.Playback().Watch(*this)) {}

  // Told after the window's own parts have reacted.
  void PlaybackStarted(const std::string&) override { Report("onplay " + std::to_string(Now(CLOCK_REALTIME))); }
  void RunEnded(const std::string&, const player::TPlayerEnd&) override {
    Report("stop " + std::to_string(Now(CLOCK_REALTIME)));
  }
  void OpenDialogShown(GtkWidget* dialog) override {
    if (!via_dialog_) return;
    dialog_ = dialog;
    gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), clip_.c_str());
    g_timeout_add(20, &Driver::AnswerDialog, this);
  }

  void Listen() {
    GIOChannel* input = g_io_channel_unix_new(STDIN_FILENO);
    g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), &Driver::OnInput, this);
    g_io_channel_unref(input);  // the watch keeps its own reference
    g_idle_add(
        +[](gpointer) -> gboolean {
          Report("ready " + std::to_string(getpid()));
          return G_SOURCE_REMOVE;
        },
        nullptr);
  }

 private:
  static gboolean OnInput(GIOChannel*, GIOCondition, gpointer data) {
    auto* self = static_cast<Driver*>(data);
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      self->CloseWindow();
      return G_SOURCE_REMOVE;
    }
    self->pending_.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = self->pending_.find('\n')) != std::string::npos;) {
      const std::string command = self->pending_.substr(0, end);
      self->pending_.erase(0, end + 1);
      if (command == "open") toolkit::GuardCallback([self] { self->Open(); });
      if (command == "pause") toolkit::GuardCallback([self] { self->form_.BtPlayClick(self->form_.BtPlay); });
      if (command == "quit") {
        self->CloseWindow();
        return G_SOURCE_REMOVE;
      }
    }
    return G_SOURCE_CONTINUE;
  }

  // As a user closes it: the window's memory saves what it keeps, and the loop ends.
  void CloseWindow() {
    toolkit::GuardCallback([this] { form_.Close(); });
  }

  // The dialog picks the clip asynchronously; it is accepted once it shows the clip as chosen.
  static gboolean AnswerDialog(gpointer data) {
    auto* self = static_cast<Driver*>(data);
    gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(self->dialog_));
    const bool ready = chosen && self->clip_ == chosen;
    g_free(chosen);
    if (!ready) return G_SOURCE_CONTINUE;
    self->accepted_mono_ = Now(CLOCK_MONOTONIC);
    self->accepted_boot_ = Now(CLOCK_BOOTTIME);
    gtk_dialog_response(GTK_DIALOG(self->dialog_), GTK_RESPONSE_ACCEPT);
    return G_SOURCE_REMOVE;
  }

  void Open() {
    player::TMPlayerControl& player = *form_.MPlayerControl1;
    std::int64_t before = 0, beforeBoot = 0;
    if (via_dialog_) {
      form_.BtOuvrirClick(form_.BtOuvrir);
      before = accepted_mono_;
      beforeBoot = accepted_boot_;
    } else {
      // What BtOuvrirClick does once the dialog has returned the file.
      form_.OpenDialog1->FileName = clip_;
      before = Now(CLOCK_MONOTONIC);
      beforeBoot = Now(CLOCK_BOOTTIME);
      form_.Playback().PlayChosen(clip_);
    }
    const std::int64_t after = Now(CLOCK_MONOTONIC);
    const long child = player.PlayerProcess() ? static_cast<long>(player.PlayerProcess()->ProcessId()) : 0;
    Report("play " + std::to_string(before) + " " + std::to_string(after) + " " + std::to_string(beforeBoot) + " " +
           std::to_string(child));
  }

  app::TForm1& form_;
  std::string clip_;
  bool via_dialog_;
  std::string pending_;
  GtkWidget* dialog_ = nullptr;
  std::int64_t accepted_mono_ = 0;
  std::int64_t accepted_boot_ = 0;
  app::PlaybackSubscription subscription_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CLIP [dialog|direct]\n", argv[0]);
    return 2;
  }
  const bool viaDialog = argc > 2 && std::string(argv[2]) == "dialog";
  // As app/main.cpp runs the window, with the remote control beside it.
  {
    toolkit::TApplication application;
    try {
      application.Initialize();
    } catch (const toolkit::Exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    app::ProgramWindow window(application);
    if (std::string(argv[1]) == "--print-filter") {
      std::printf("%s\n", window.Form().OpenDialog1->Filter.c_str());
      return 0;
    }
    Driver driver(window.Form(), argv[1], viaDialog);
    driver.Listen();
    application.Run();
  }
  toolkit::FinishAdoptedChildren(kPlayerEndLimit);
  return 0;
}
