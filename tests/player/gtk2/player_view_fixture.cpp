#include "tests/player/gtk2/player_view_fixture.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include <gdk/gdkx.h>

namespace surfacetest {

bool SurfaceShown(toolkit::TWinControl& control, int width, int height) {
  if (!control.HandleAllocated()) return false;
  GtkWidget* widget = control.Handle();
  if (!GTK_WIDGET_MAPPED(widget) || !widget->window || !gdk_window_is_viewable(widget->window)) return false;
  int w = 0, h = 0;
  gdk_drawable_get_size(GDK_DRAWABLE(widget->window), &w, &h);
  if (w != width || h != height) return false;
  // Everything GDK asked of the server has been carried out before anyone reads pixels back.
  gdk_display_sync(gdk_display_get_default());
  return true;
}

std::uint64_t SurfaceXid(toolkit::TWinControl& control) {
  if (!control.HandleAllocated() || !control.Handle()->window) return 0;
  return gdk_x11_drawable_get_xid(GDK_DRAWABLE(control.Handle()->window));
}

struct StdoutCapture::Files {
  int Saved = -1;  // the real standard output
  int File = -1;   // the temporary file that stands in for it
};

StdoutCapture::StdoutCapture() : files_(std::make_unique<Files>()) {
  std::fflush(stdout);
  char name[] = "/tmp/vidmora-stdout-XXXXXX";
  files_->File = mkstemp(name);
  if (files_->File < 0) std::abort();
  unlink(name);
  files_->Saved = dup(STDOUT_FILENO);
  dup2(files_->File, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() {
  std::fflush(stdout);
  dup2(files_->Saved, STDOUT_FILENO);
  close(files_->Saved);
  const std::string caught = Text();
  close(files_->File);
  std::fwrite(caught.data(), 1, caught.size(), stdout);
  std::fflush(stdout);
}

std::string StdoutCapture::Text() const {
  std::fflush(stdout);
  struct stat st {};
  if (fstat(files_->File, &st) != 0) return {};
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  const ssize_t n = pread(files_->File, text.data(), text.size(), 0);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

int CountLines(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  int count = 0;
  for (std::string l; std::getline(in, l);) count += l == line ? 1 : 0;
  return count;
}

int CountLinesStartingWith(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  int count = 0;
  for (std::string l; std::getline(in, l);) count += l.starts_with(prefix) ? 1 : 0;
  return count;
}

std::string HexAddress(const void* address) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llX",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

namespace {
std::vector<std::string> ReadArguments(pid_t pid) {
  const std::string raw = testsupport::ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
  std::vector<std::string> arguments;
  std::string current;
  for (const char c : raw) {
    if (c == '\0') {
      arguments.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  return arguments;
}
}  // namespace

std::vector<std::string> ProcessArguments(pid_t pid) {
  std::vector<std::string> arguments;
  // While the new program is being loaded its argument area is briefly empty.
  testsupport::WaitUntil([&] {
    arguments = ReadArguments(pid);
    return !arguments.empty();
  }, std::chrono::seconds(10));
  return arguments;
}

std::vector<pid_t> ChildProcesses() {
  std::vector<pid_t> children;
  std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
  if (!proc) return children;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(proc.get())) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    // The parent is the second field after the command name, which ends at the last ')'.
    const std::string stat = testsupport::ReadFile(std::string("/proc/") + entry->d_name + "/stat");
    const auto close_paren = stat.rfind(')');
    if (close_paren == std::string::npos) continue;
    std::istringstream fields(stat.substr(close_paren + 1));
    std::string state;
    long parent = 0;
    if (fields >> state >> parent && parent == self) children.push_back(static_cast<pid_t>(pid));
  }
  return children;
}

bool ProcessGone(pid_t pid) { return kill(pid, 0) == -1 && errno == ESRCH; }

std::size_t DistinctColours(const testsupport::Pixels& pixels) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x) colours.insert(pixels.At(x, y));
  return colours.size();
}

std::size_t DifferingPixels(const testsupport::Pixels& a, const testsupport::Pixels& b) {
  if (a.Width != b.Width || a.Height != b.Height) return static_cast<std::size_t>(-1);
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 2 < a.Rgb.size(); i += 3)
    differing += (a.Rgb[i] != b.Rgb[i] || a.Rgb[i + 1] != b.Rgb[i + 1] || a.Rgb[i + 2] != b.Rgb[i + 2]) ? 1 : 0;
  return differing;
}

}  // namespace surfacetest
