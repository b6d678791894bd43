/*
 * Runs one session of the program in a temporary folder, drives its window and reports what a
 * person would see. The constructor writes the working folder's files, the clip copies and the
 * home folder before the program starts, because `tmp_` and `clip_` are declared before `program_`
 * and are built first. Reads come from three places: screen grabs of `Layout` rectangles, the
 * program's standard output lines, and the process table. Actions raise the window, click or type
 * through the desktop helpers, and then poll with WaitUntil. FindWindow must succeed before
 * anything uses `window_` or `layout_`.
 */
#include "tests/app/e2e_session.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace e2e {

namespace {

using namespace std::chrono_literals;
using testsupport::Pixels;
using testsupport::WaitUntil;

// OpenDialog and DialogOpen both find the chooser by this title among the program's top-level
// windows.
constexpr const char* kDialogTitle = "Open File";

// Whether the picture holds a colour near `rgb`: the bars of ffmpeg's test picture are pure colours
// that the window's grey widgets never show.
bool HasColour(const Pixels& image, std::uint32_t rgb) {
  // Scans every pixel and returns at the first one that is close enough.
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      const std::uint32_t p = image.At(x, y);
      int distance = 0;
      // The distance is the sum of the absolute R, G and B differences: 0xf0f010 against 0xffff00
      // gives 15+15+16=46, which is under 90, so it counts.
      for (int shift : {16, 8, 0}) distance += std::abs(int((p >> shift) & 0xff) - int((rgb >> shift) & 0xff));
      if (distance < 90) return true;
    }
  return false;
}

}  // namespace

// MPlayer identifies the clip without decoding a frame or opening outputs; the last ID_LENGTH=
// value is used.
double ClipLength(const std::string& clip) {
  const std::string out =
      CaptureOutput({"/usr/bin/mplayer", "-identify", "-frames", "0", "-vo", "null", "-ao", "null", clip});
  const auto at = out.rfind("ID_LENGTH=");
  // The offset 10 is the length of "ID_LENGTH="; with no such line the result is -1.
  return at == std::string::npos ? -1.0 : std::strtod(out.c_str() + at + 10, nullptr);
}

std::string TimeText(double seconds) {
  // Rounds to milliseconds: 2.5 becomes 2500, giving "00:00:02,500". Minutes are not split off, so
  // 61 gives "00:00:61,000".
  const long ms = std::lround(seconds * 1000.0);
  char text[32];
  std::snprintf(text, sizeof text, "00:00:%02ld,%03ld", ms / 1000, ms % 1000);
  return text;
}

std::string Fixed3(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// Searching from position 0 with rfind can only match at the start.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::vector<std::string> SetPositionLines(const std::vector<std::string>& lines, std::size_t from) {
  std::vector<std::string> found;
  for (std::size_t i = from; i < lines.size(); ++i)
    if (StartsWith(lines[i], "Set Position to  ")) found.push_back(lines[i]);
  return found;
}

// The members are built in declaration order, so CopyClip has finished before `program_` starts
// the program in "work".
Session::Session(const std::string& program, const std::string& clipSource, std::vector<std::string> arguments,
                 const std::vector<std::string>& copiesInWorkDir, const std::vector<TextFile>& textsInWorkDir)
    : clip_(CopyClip(clipSource, copiesInWorkDir, textsInWorkDir)),
      program_(program, tmp_.File("work"), MakeHome(), tmp_.File("stdout.txt"), tmp_.File("stderr.txt"),
               std::move(arguments)) {}

// The copies are made before the program starts, which may open them at once.
std::string Session::CopyClip(const std::string& clipSource, const std::vector<std::string>& copiesInWorkDir,
                              const std::vector<TextFile>& textsInWorkDir) {
  const std::string work = MakeDir("work");
  // The texts are written even when no clip is given; binary mode keeps them byte for byte.
  for (const auto& [name, text] : textsInWorkDir) std::ofstream(work + "/" + name, std::ios::binary) << text;
  // An empty source leaves `clip_` empty and makes no copies.
  if (clipSource.empty()) return "";
  const std::string clip = tmp_.File("juillet clip.avi");
  // copy_file with default options fails if the target already exists, so each name must be new.
  std::filesystem::copy_file(clipSource, clip);
  for (const std::string& name : copiesInWorkDir) std::filesystem::copy_file(clipSource, work + "/" + name);
  return clip;
}

Session::~Session() {
  // A passing test prints nothing.
  if (!::testing::Test::HasFailure()) return;
  std::fprintf(stderr, "--- program's standard output ---\n");
  for (const std::string& line : program_.Lines()) std::fprintf(stderr, "%s\n", line.c_str());
  std::fprintf(stderr, "--- program's standard error ---\n%s\n",
               testsupport::ReadFile(tmp_.File("stderr.txt")).c_str());
  // A screenshot needs the variable to be set, a window that was found, and a program that is
  // still running.
  if (const char* dir = std::getenv("VIDMORA_SCREENSHOT_DIR"); dir && window_ && !program_.Ended()) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SavePng(layout_.Client, std::string(dir) + "/failed-" + name + ".png");
  }
}

std::string Session::MakeDir(const std::string& name) {
  const std::string path = tmp_.File(name);
  std::filesystem::create_directory(path);
  return path;
}

// A home as a person's has it: GTK's file chooser keeps its recently used files there, and the XDG
// user folders name a pictures folder (not made yet: the program makes what it needs in it).
std::string Session::MakeHome() {
  // create_directories also makes "home" itself.
  std::filesystem::create_directories(tmp_.File("home/.local/share"));
  std::filesystem::create_directories(tmp_.File("home/.config"));
  std::ofstream(tmp_.File("home/.config/user-dirs.dirs")) << "XDG_PICTURES_DIR=\"$HOME/Images\"\n";
  return tmp_.File("home");
}

bool Session::FindWindow(const std::string& title) {
  if (!program_.Started()) return false;
  // WaitUntil stops early if the program ends; `window_` is set inside the lambda.
  WaitUntil([&] { return program_.Ended() || (window_ = FindTopLevel(program_.Pid(), title)) != 0; });
  if (!window_) return false;
  layout_.Client = ScreenRect(window_);
  // A window with zero width counts as not found.
  return layout_.Client.W > 0;
}

double Session::PositionShown(double upTo) {
  std::vector<std::string> texts;
  // Lists every tenth from 0 to `upTo` (1.5 gives 16 texts); the index of the text found, divided
  // by 10, is the time.
  for (int tenths = 0; tenths <= upTo * 10; ++tenths) texts.push_back(TimeText(tenths / 10.0));
  const std::string shown = text_.FirstShown(Grab(layout_.PositionLabelArea()), texts);
  return shown.empty() ? -1.0
                       : static_cast<double>(std::find(texts.begin(), texts.end(), shown) - texts.begin()) / 10.0;
}

pid_t Session::MPlayer() const {
  const auto children = LiveMPlayerChildren(program_.Pid());
  // Returns 0 when there are no MPlayer children or more than one.
  return children.size() == 1 ? children.front() : 0;
}

bool Session::DialogOpen() const { return FindTopLevel(program_.Pid(), kDialogTitle) != 0; }

bool Session::Click(const Rect& r) {
  // Raising the window first makes the click land on it and not on a window above.
  Raise(window_);
  return e2e::Click(r.CenterX(), r.CenterY());
}

XWindow Session::OpenDialog() {
  if (!Click(layout_.Ouvrir())) return 0;
  XWindow dialog = 0;
  WaitUntil([&] { return (dialog = FindTopLevel(program_.Pid(), kDialogTitle)) != 0; });
  // With no window manager the new dialog would get the keyboard only under the pointer.
  if (dialog) Focus(dialog);
  return dialog;
}

// "/" brings up the location field: the chooser first opens on its recently used files, where Ctrl+L
// does nothing. Then the full path replaces whatever the field holds, and Return opens it.
::testing::AssertionResult Session::OpenFile(const std::string& path) {
  if (auto chosen = ChooseFile(path); !chosen) return chosen;
  // Choosing is not enough; the window's title must also become the path.
  if (!WaitUntil([&] { return Title() == path; }))
    return ::testing::AssertionFailure() << "the title reads \"" << Title() << "\", not the file's path";
  return ::testing::AssertionSuccess();
}

std::string Session::ErrorText() const { return testsupport::ReadFile(tmp_.File("stderr.txt")); }

::testing::AssertionResult Session::ChooseFile(const std::string& path) {
  const XWindow dialog = OpenDialog();
  if (!dialog) return ::testing::AssertionFailure() << "the file chooser did not open";
  const Rect area = ScreenRect(dialog);
  // This picture is the baseline for seeing the location field appear.
  const Pixels before = Grab(area);
  if (!Keys("slash")) return ::testing::AssertionFailure() << "xdotool failed";
  // The location field changes the chooser's layout; keys typed while it is being built are lost.
  if (!WaitUntil([&] { return Grab(area).Rgb != before.Rgb; }) || !WaitForStill([&] { return Grab(area); }, 300ms))
    return ::testing::AssertionFailure() << "\"/\" showed no location field";
  // Ctrl+A selects the field's current text so the typed path replaces it.
  if (!Keys("ctrl+a") || !Type(path) || !Keys("Return")) return ::testing::AssertionFailure() << "xdotool failed";
  if (!WaitUntil([&] { return !DialogOpen(); }))
    return ::testing::AssertionFailure() << "the file chooser stayed open after Return";
  return ::testing::AssertionSuccess();
}

bool Session::WaitForStill(const std::function<Pixels()>& grab, std::chrono::milliseconds quiet) {
  // The quiet period restarts on each change, so this succeeds only if WaitUntil's deadline leaves
  // a full `quiet` span.
  Pixels last = grab();
  auto since = std::chrono::steady_clock::now();
  return WaitUntil([&] {
    Pixels now = grab();
    if (now.Rgb != last.Rgb) {
      last = std::move(now);
      since = std::chrono::steady_clock::now();
      return false;
    }
    return std::chrono::steady_clock::now() - since >= quiet;
  });
}

// The test picture's colours first, then two changes of the picture in a row.
::testing::AssertionResult Session::WaitForMovingPicture() {
  // `last` carries the coloured picture into the loop, so the first change is measured against it.
  Pixels last;
  if (!WaitUntil([&] {
        last = View();
        return HasColour(last, 0xffff00) && HasColour(last, 0x00ffff) && HasColour(last, 0xff00ff);
      }))
    return ::testing::AssertionFailure() << "the player view never showed the clip's picture";
  // Two differences in a row rule out a single repaint.
  for (int change = 0; change < 2; ++change) {
    if (!WaitUntil([&] {
          Pixels now = View();
          if (now.Rgb == last.Rgb) return false;
          last = std::move(now);
          return true;
        }))
      return ::testing::AssertionFailure() << "the picture in the player view stopped moving";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Session::Step(const Rect& button, double& read, double& written) {
  // Only lines after this count are new; the lambda needs at least two of them (a read and a
  // seek).
  const std::size_t seen = Lines().size();
  if (!Click(button)) return ::testing::AssertionFailure() << "xdotool failed";
  std::vector<std::string> lines;
  if (!WaitUntil([&] {
        lines = Lines();
        return lines.size() >= seen + 2 && StartsWith(lines.back(), "Set Position to  ");
      }))
    return ::testing::AssertionFailure() << "no \"Set Position to\" line after the click";
  // The seek's own line must come right after the position read.
  const std::string& get = lines[lines.size() - 2];
  if (!StartsWith(get, "Get Position "))
    return ::testing::AssertionFailure() << "the seek was not preceded by a position read: " << get;
  // 13 and 17 are the lengths of "Get Position " and "Set Position to  "; "Set Position to
  // 61.000" gives 61.0.
  read = std::strtod(get.c_str() + 13, nullptr);
  written = std::strtod(lines.back().c_str() + 17, nullptr);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Session::CloseAndWaitForExit() {
  RequestClose(window_);
  if (!WaitUntil([&] { return program_.Ended(); }))
    return ::testing::AssertionFailure() << "the program did not end after its window was closed";
  const int status = program_.WaitStatus();
  // Only a normal exit with code 0 passes; ending by a signal fails.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return ::testing::AssertionFailure() << "the program ended with wait status " << status;
  return ::testing::AssertionSuccess();
}

}  // namespace e2e
