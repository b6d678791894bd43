/*
 * Implements the fault harness: the made clips and the unplayable files, counts of what this
 * process holds read from /proc, a GLib heartbeat, a probe that wraps the poll timer's handler,
 * and the window fixture. WindowTest::SetUp builds the window, points Form and Control into it,
 * fills the playback watch's callbacks and only then attaches the probe, so the probe times
 * whatever handler the window already installed. During a test the watch callbacks feed Plays,
 * Stops, StopTick, Feedback and ErrorLines. TearDown destroys the window, dispatches pending
 * events and returns to the starting folder.
 */
#include "tests/faults/faults_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <sstream>

#include <glib.h>
#include <gtk/gtk.h>

namespace faults {

using testsupport::ReadFile;
using testsupport::WaitUntil;

std::string VideoClip() { return std::string(VIDMORA_CLIPS) + "/clip3.avi"; }
std::string ToneClip() { return std::string(FAULT_CLIPS) + "/tone1.mp3"; }

// Each kind yields the path, the standard-error line MPlayer is expected to write and the window's
// explanation. Only SoundWithoutOutput changes the control. The Missing path is never created, so
// it names nothing in the folder.
UnplayableFile PrepareUnplayable(Media kind, const testsupport::TempDir& folder, player::TMPlayerControl& control) {
  // An audio driver that cannot open, so that sound alone finds no output on a desktop with sound as
  // well as on a machine without any (as CI is).
  constexpr const char* kNoSoundOutput = " -ao alsa:device=vidmora_no_such_device";
  switch (kind) {
    case Media::NotMedia: {
      const std::string file = folder.File("notes.avi");
      std::ofstream(file) << "These are notes, not a film.\n";
      return {file, "LAVF_header: av_open_input_stream() failed",
              "ce n'est pas un fichier audio ou vidéo que MPlayer sait lire."};
    }
    case Media::Missing: {
      const std::string file = folder.File("chosen then deleted.avi");
      return {file, "File not found: '" + file + "'", "le fichier n'existe pas."};
    }
    case Media::SoundWithoutOutput:
      // Appended rather than replaced, so start arguments already set stay in force; preparing
      // this kind twice on one control appends the option twice.
      control.SetStartArguments(control.StartArguments() + kNoSoundOutput);
      return {ToneClip(), "Could not open/initialize audio device -> no sound.",
              "le fichier n'a que du son, et aucune sortie son n'a pu être ouverte."};
  }
  // Reached only for a value outside the three enumerators; every field is then empty.
  return {};
}

namespace {
// An unreadable folder counts 0. The unique_ptr closes the DIR on every return path.
std::size_t CountEntries(const char* directory) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory), closedir);
  if (!dir) return 0;
  std::size_t count = 0;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") ++count;
  }
  return count;
}
}  // namespace

// The listing itself holds one descriptor while it reads the folder.
std::size_t OpenDescriptors() { return CountEntries("/proc/self/fd") - 1; }

// Resolves each fd entry's link relative to the listing's own descriptor. The entries . and .. are
// directories, so readlinkat fails with n < 0 and they count nothing. A target longer than 64
// bytes is cut short and cannot match.
std::size_t OpenPidfds() {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir("/proc/self/fd"), closedir);
  if (!dir) return 0;
  std::size_t count = 0;
  while (const dirent* entry = readdir(dir.get())) {
    char target[64];
    const ssize_t n = readlinkat(dirfd(dir.get()), entry->d_name, target, sizeof target);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == "anon_inode:[pidfd]") ++count;
  }
  return count;
}

// Each entry of /proc/self/task is one thread of this process.
std::size_t Threads() { return CountEntries("/proc/self/task"); }

std::size_t ResidentKiB() {
  std::istringstream status(ReadFile("/proc/self/status"));
  for (std::string line; std::getline(status, line);) {
    // The line reads like "VmRSS:   5120 kB": stoul skips the blanks and stops at the space before
    // kB, giving 5120. Without such a line the result is 0.
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6));
  }
  return 0;
}

std::size_t PipeCapacity() {
  int ends[2];
  // O_CLOEXEC keeps these ends out of any child started meanwhile; on failure the capacity reads
  // 0.
  if (pipe2(ends, O_CLOEXEC) != 0) return 0;
  const int size = fcntl(ends[0], F_GETPIPE_SZ);
  close(ends[0]);
  close(ends[1]);
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

// ---- Heartbeat ----

Heartbeat::Heartbeat() : last_(std::chrono::steady_clock::now()) {
  // GLib keeps this pointer, which is why copying is deleted; the destructor removes the source so
  // Beat never runs on a destroyed object. Beats come only while the main loop runs.
  source_ = g_timeout_add(10, &Heartbeat::Beat, this);
}

Heartbeat::~Heartbeat() { g_source_remove(source_); }

int Heartbeat::Beat(void* data) {
  auto* self = static_cast<Heartbeat*>(data);
  const auto now = std::chrono::steady_clock::now();
  // The first gap is measured from construction. Built at 0 ms with beats at 10, 20 and 530 ms,
  // the gaps are 10, 10 and 510, so LargestGap is 510 ms.
  self->largest_ = std::max(self->largest_, now - self->last_);
  self->last_ = now;
  ++self->beats_;
  return G_SOURCE_CONTINUE;
}

// ---- TickProbe ----

void TickProbe::Attach(player::TMPlayerControl& control) {
  toolkit::TTimer* timer = control.PollTimer();
  // The current handler is captured by value and called from the wrapper. A handler set later
  // replaces the wrapper, and a second Attach nests the timing. The wrapper holds this, so the
  // probe must outlive the timer's use of it.
  timer->OnTimer = [this, tick = timer->OnTimer](toolkit::TObject* sender) {
    const auto start = std::chrono::steady_clock::now();
    tick(sender);
    // Only the wrapped handler is timed. The count rises before AfterTick, so AfterTick already
    // sees the new tick.
    longest_ = std::max(longest_, std::chrono::steady_clock::now() - start);
    ++ticks_;
    if (AfterTick) AfterTick();
  };
}

// ---- The window ----

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  // Gives gtest a readable form of Shown in failure messages, e.g. {"title", "0:01", "0:03", max
  // 10 @0}.
  return out << "{\"" << s.Caption << "\", \"" << s.LbPos << "\", \"" << s.LbDuree << "\", max " << s.Max << " @"
             << s.Position << "}";
}

void WindowTest::SetUp() {
  char here[4096];
  // If getcwd fails, startDir_ stays empty and TearDown skips the chdir.
  if (getcwd(here, sizeof here)) startDir_ = here;
  window_.emplace();
  Form = &window_->Form();
  // Both point into window_ and dangle once TearDown resets it.
  Control = &window_->Player();

  // The window's own parts react first; the records follow them.
  Watch.emplace(Form->Playback());
  Watch->Started = [this](const std::string&) { ++Plays; };
  Watch->Ended = [this](const std::string&, const player::TPlayerEnd&) {
    ++Stops;
    // Keeps the number of ticks completed when the run ended, so a test can tell ticks that came
    // after it.
    StopTick = Probe.Ticks();
  };
  Watch->Output = [this](const std::vector<std::string>& lines) {
    Feedback.insert(Feedback.end(), lines.begin(), lines.end());
  };
  Watch->ErrorOutput = [this](const std::vector<std::string>& lines) {
    ErrorLines.insert(ErrorLines.end(), lines.begin(), lines.end());
  };
  // Attached once the window exists, so the wrapper times the handler the window installed on the
  // poll timer.
  Probe.Attach(*Control);

  // A fatal assertion in SetUp skips the test body when the player view never shows.
  ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
}

void WindowTest::TearDown() {
  window_.reset();
  // Dispatches the events queued by the window's destruction before the next test starts.
  testsupport::PumpEvents();
  // Undoes any chdir a test made. Failing to do so is recorded but does not stop the run.
  if (!startDir_.empty() && chdir(startDir_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << startDir_;
}

Shown WindowTest::Displayed() const {
  return {Form->Caption(), Form->LbPos->Caption(), Form->LbDuree->Caption(), Form->TrackBarVideo->Max(),
          Form->TrackBarVideo->Position()};
}

// The labels still show their own names and the track bar its initial range of 10 at position 0.
Shown WindowTest::Untouched() { return {app::kProductCaption, "LbPos", "LbDuree", 10, 0}; }

pid_t WindowTest::Open(const std::string& file) {
  Form->Playback().PlayChosen(file);
  // 0 when PlayChosen started no process.
  return Control->PlayerProcess() ? Control->PlayerProcess()->ProcessId() : 0;
}

namespace {
// Answers the open dialog from inside its modal loop once the dialog has selected the file; cancels
// after some 20 s, which the test then sees.
struct DialogAnswer {
  std::string Pick;
  GtkWidget* Dialog = nullptr;
  int Attempts = 0;

  static gboolean Step(gpointer data) {
    auto* self = static_cast<DialogAnswer*>(data);
    gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(self->Dialog));
    const bool ready = chosen && self->Pick == chosen;
    g_free(chosen);
    // Checked every 20 ms, so 1000 failed checks are about 20 s before the dialog is cancelled.
    if (!ready && ++self->Attempts <= 1000) return G_SOURCE_CONTINUE;
    gtk_dialog_response(GTK_DIALOG(self->Dialog), ready ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
    return G_SOURCE_REMOVE;
  }
};
}  // namespace

// answer lives in this frame while its address sits in a timeout. That holds because
// gtk_button_clicked returns only after the dialog's modal loop ends, and that end comes from
// Step's response, which also removes the timeout.
void WindowTest::OpenThroughDialog(const std::string& file) {
  DialogAnswer answer{file};
  Watch->DialogShown = [&answer](GtkWidget* dialog) {
    answer.Dialog = dialog;
    gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), answer.Pick.c_str());
    g_timeout_add(20, &DialogAnswer::Step, &answer);
  };
  gtk_button_clicked(GTK_BUTTON(Form->BtOuvrir->Handle()));
  // Cleared so that a later dialog does not reach a reference to the finished answer.
  Watch->DialogShown = nullptr;
  EXPECT_EQ(Form->OpenDialog1->FileName, file) << "the dialog did not pick the file";
}

void WindowTest::StopAndCollect(pid_t pid) {
  Control->Stop();
  // Waits up to 30 s for the stopped player's process to be collected.
  EXPECT_TRUE(WaitUntil([&] { return Collected(pid); }, 30s)) << "player " << pid << " outlived Stop";
}

}  // namespace faults
