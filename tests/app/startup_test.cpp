// The program itself: started as a user starts it, it shows its one window, and closing that window
// ends it normally.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/gtk_test_support.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

using testsupport::WaitUntil;

constexpr const char* kProduct = "Vidmora - Quillmarsh - Juillet 2017";

// The started program; killed and collected if the test ends before it has ended by itself.
class Program {
 public:
  explicit Program(const char* path) {
    char* argv[] = {const_cast<char*>(path), nullptr};
    if (posix_spawn(&pid_, path, nullptr, nullptr, argv, environ) != 0) pid_ = -1;
  }
  ~Program() {
    if (pid_ <= 0 || status_) return;
    kill(pid_, SIGKILL);
    int ignored = 0;
    waitpid(pid_, &ignored, 0);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // Collects the program when it has ended, without waiting.
  bool Ended() {
    if (status_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_.has_value();
  }
  int WaitStatus() const { return *status_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};

// The process id a window's owner gives on it (GTK sets it on its top-level windows), or 0.
long WindowPid(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                         &format, &items, &remaining, &data) != Success ||
      !data)
    return 0;
  std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
  return type == XA_CARDINAL && format == 32 && items == 1 ? *reinterpret_cast<long*>(data) : 0;
}

// A viewable top-level window of the process `pid` with the given title, or 0. Other tests may
// show windows with the same title on the same display at the same time.
Window FindWindow(Display* display, pid_t pid, const std::string& title) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
  for (unsigned i = 0; i < count; ++i) {
    if (WindowPid(display, children[i]) != pid) continue;
    char* name = nullptr;
    if (!XFetchName(display, children[i], &name) || !name) continue;
    std::unique_ptr<char, int (*)(void*)> owned_name(name, XFree);
    XWindowAttributes attributes;
    if (title == name && XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
      return children[i];
  }
  return 0;
}

// Other tests' windows come and go while this test looks at the display's windows; an error about a
// window that has just gone must not end the test (Xlib's default handler exits the process).
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

TEST(StartUp, ProgramShowsItsWindowAndEndsWhenTheWindowIsClosed) {
  XSetErrorHandler(IgnoreXError);
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  ASSERT_TRUE(display) << "no X display: run the tests under scripts/with-xvfb.sh";
  // A fresh home: the program starts as on a new account and keeps what it saves out of the user's.
  testsupport::TempDir home;
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    setenv(variable, home.Path().c_str(), 1);
  Program program(VIDMORA_PROGRAM);
  ASSERT_TRUE(program.Started());

  Window window = 0;
  ASSERT_TRUE(
      WaitUntil([&] { return program.Ended() || (window = FindWindow(display.get(), program.Pid(), kProduct)) != 0; }));
  ASSERT_NE(window, 0u) << "the program ended without showing its window";

  // No window manager runs here, so the window sits exactly where the program put it.
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(display.get(), window, &attributes));
  EXPECT_EQ(attributes.x, 360);
  EXPECT_EQ(attributes.y, 119);
  EXPECT_EQ(attributes.width, 600);
  EXPECT_EQ(attributes.height, 300);

  // Closed as a window manager closes it.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display.get(), window, False, NoEventMask, &close);
  XFlush(display.get());

  ASSERT_TRUE(WaitUntil([&] { return program.Ended(); }));
  EXPECT_TRUE(WIFEXITED(program.WaitStatus()));
  EXPECT_EQ(WEXITSTATUS(program.WaitStatus()), 0);
}

}  // namespace
