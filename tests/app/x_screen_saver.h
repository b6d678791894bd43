// The X server's own screen saver on the display GDK opened, as a test reads and sets it (the screen
// saver extension), and a window's X id: kept apart so that Xlib's macros (None, Status, ...) meet no
// other header.
#pragma once

typedef struct _GtkWidget GtkWidget;

namespace testsupport {

// The X id of a realized widget's window.
unsigned long WindowXid(GtkWidget* widget);

struct ScreenSaverState {
  bool On = false;
  unsigned long IdleMs = 0;  // since the last input or reset
};

ScreenSaverState ReadScreenSaver();

// Sets the saver's wait (seconds) for as long as it lives; the display's own setting comes back after.
class ScreenSaverTimeout {
 public:
  explicit ScreenSaverTimeout(int seconds);
  ~ScreenSaverTimeout();
  ScreenSaverTimeout(const ScreenSaverTimeout&) = delete;
  ScreenSaverTimeout& operator=(const ScreenSaverTimeout&) = delete;

 private:
  int timeout_ = 0, interval_ = 0, blanking_ = 0, exposures_ = 0;
};

// What input would do: the saver's wait starts again, and a saver on goes off.
void ResetScreenSaver();

}  // namespace testsupport
