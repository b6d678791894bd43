/*
 * Reads and sets the X server's screen saver over GDK's own display connection; ScreenSaverTimeout
 * saves the server's settings when made and restores them when destroyed.
 */
#include "tests/app/x_screen_saver.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace testsupport {

namespace {
Display* GdkDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }
}  // namespace

unsigned long WindowXid(GtkWidget* widget) {
  return gdk_x11_drawable_get_xid(GDK_DRAWABLE(gtk_widget_get_window(widget)));
}

ScreenSaverState ReadScreenSaver() {
  Display* display = GdkDisplay();
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
  // The state and idle time are copied out before XFree releases the info struct.
  const ScreenSaverState state{info->state == ScreenSaverOn, info->idle};
  XFree(info);
  return state;
}

ScreenSaverTimeout::ScreenSaverTimeout(int seconds) {
  Display* display = GdkDisplay();
  XGetScreenSaver(display, &timeout_, &interval_, &blanking_, &exposures_);
  XSetScreenSaver(display, seconds, 0, DefaultBlanking, DefaultExposures);
  // XSync waits until the server has applied the new timeout, so a test's timing starts from it.
  XSync(display, False);
}

ScreenSaverTimeout::~ScreenSaverTimeout() {
  Display* display = GdkDisplay();
  XSetScreenSaver(display, timeout_, interval_, blanking_, exposures_);
  XSync(display, False);
}

void ResetScreenSaver() {
  XResetScreenSaver(GdkDisplay());
  XSync(GdkDisplay(), False);
}

}  // namespace testsupport
