// One run of the program as a person has it: the program started with its own working directory and
// home, its window found and laid out, a clip to open, and the steps a person takes on the window
// (clicks, the file chooser, closing), with what can be seen after each (title, picture, label texts,
// debug lines, the MPlayer process).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/e2e_desktop.h"
#include "tests/app/e2e_program.h"
#include "tests/support/gtk_test_support.h"

namespace e2e {

inline constexpr const char* kProduct = "Vidmora - Quillmarsh - Juillet 2017";

// Where the window's parts lie on the screen: the buttons of the top bar, the player view between
// the bars, the bottom bar with the labels and the track bar.
struct Layout {
  Rect Client;
  Rect Button(int left) const { return Client.Sub(left, 12, 75, 25); }
  Rect Ouvrir() const { return Button(4); }
  Rect Reculer() const { return Button(84); }
  Rect Avancer() const { return Button(164); }
  Rect Play() const { return Button(352); }
  Rect Jump() const { return Button(432); }
  Rect View() const { return Client.Sub(1, 51, Client.W - 2, Client.H - 102); }
  // The position label stands at the left of the bottom bar, the length label at the right.
  Rect PositionLabelArea() const { return Client.Sub(0, Client.H - 50, Client.W / 2, 50); }
  Rect LengthLabelArea() const { return Client.Sub(Client.W / 2, Client.H - 50, Client.W - Client.W / 2, 50); }
  Rect TrackBar() const { return Client.Sub(76, Client.H - 42, 448, 40); }
  // The top of the player's area, where a message about a failed file appears.
  Rect MessageArea() const { return Client.Sub(1, 51, Client.W - 2, 60); }
  // The right end of the top bar, where the speed and looping show while they are not normal.
  Rect ModeArea() const { return Client.Sub(508, 4, Client.W - 508, 42); }
};

// The clip's length as MPlayer itself reports it, read independently of the program; -1 if unknown.
double ClipLength(const std::string& clip);
// "hh:nn:ss,zzz" for a time under a minute, the way the window writes times.
std::string TimeText(double seconds);
// "%.3f", the way the debug lines write seconds.
std::string Fixed3(double seconds);
bool StartsWith(const std::string& s, const std::string& prefix);
// The "Set Position to  ..." lines from index `from` on.
std::vector<std::string> SetPositionLines(const std::vector<std::string>& lines, std::size_t from);

class Session {
 public:
  // Starts `program` (the build's, the installed one, ...) with `arguments`. The clip, unless none is
  // given, is copied first to a name with a blank in it, beside the program's working directory
  // ("../juillet clip.avi" from there), and to each of `copiesInWorkDir`; each of `textsInWorkDir` (a
  // name and its text: a playlist, say) is written there too.
  using TextFile = std::pair<std::string, std::string>;
  explicit Session(const std::string& program, const std::string& clipSource = "",
                   std::vector<std::string> arguments = {}, const std::vector<std::string>& copiesInWorkDir = {},
                   const std::vector<TextFile>& textsInWorkDir = {});
  // A failed run shows what the program wrote, to tell the program's fault from the test's.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const std::string& Clip() const { return clip_; }
  StartedProgram& Program() { return program_; }
  const Layout& Window() const { return layout_; }
  XWindow Xid() const { return window_; }

  // Waits for the main window, titled `title`, and learns where it lies.
  bool FindWindow(const std::string& title = kProduct);
  // Learns again where the window lies (after a change of size or state).
  void Relayout() { layout_.Client = ScreenRect(window_); }

  std::string Title() const { return WindowTitle(window_); }
  std::vector<std::string> Lines() const { return program_.Lines(); }
  testsupport::Pixels View() const { return Grab(layout_.View()); }
  bool PositionShows(const std::string& text) { return text_.Shows(Grab(layout_.PositionLabelArea()), text); }
  bool LengthShows(const std::string& text) { return text_.Shows(Grab(layout_.LengthLabelArea()), text); }
  bool ModeShows(const std::string& text) { return text_.Shows(Grab(layout_.ModeArea()), text); }
  // The home folder the program runs with, and the pictures folder its user-dirs.dirs names.
  std::string Home() const { return tmp_.File("home"); }
  std::string Pictures() const { return tmp_.File("home/Images"); }
  // The time the position label shows, when it is one of the tenths of a second from 0 to `upTo`
  // (MPlayer reports positions in tenths); -1 otherwise.
  double PositionShown(double upTo);
  // The one live MPlayer the program runs, or 0 when there is not exactly one.
  pid_t MPlayer() const;
  bool DialogOpen() const;

  // Raises the window and clicks the middle of `r`.
  bool Click(const Rect& r);
  // Presses "Ouvrir" and waits for the file chooser; its window, or 0.
  XWindow OpenDialog();
  // Picks `path` in the file chooser by typing it; returns once the chooser has gone and the
  // window shows the file as its title.
  ::testing::AssertionResult OpenFile(const std::string& path);
  // Picks `path` in the file chooser the same way; returns once the chooser has gone.
  ::testing::AssertionResult ChooseFile(const std::string& path);
  // What the program wrote to standard error so far.
  std::string ErrorText() const;
  // Waits until the player view shows the clip moving.
  ::testing::AssertionResult WaitForMovingPicture();
  // Presses a button that writes the position and returns the numbers of the "Get Position" and
  // "Set Position to" lines it logged: the position read and the target written.
  ::testing::AssertionResult Step(const Rect& button, double& read, double& written);
  // Closes the window the way a window manager does; the program must end by itself with code 0.
  ::testing::AssertionResult CloseAndWaitForExit();

  // Waits until `grab` has given the same pixels for `quiet`.
  static bool WaitForStill(const std::function<testsupport::Pixels()>& grab, std::chrono::milliseconds quiet);

 private:
  std::string MakeDir(const std::string& name);
  std::string MakeHome();
  std::string CopyClip(const std::string& clipSource, const std::vector<std::string>& copiesInWorkDir,
                       const std::vector<TextFile>& textsInWorkDir);

  testsupport::TempDir tmp_;
  std::string clip_;
  StartedProgram program_;
  XWindow window_ = 0;
  Layout layout_;
  TextFinder text_;
};

}  // namespace e2e
