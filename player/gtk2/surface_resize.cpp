#include "player/gtk2/surface_resize.h"

#include <utility>

#include <gtk/gtk.h>

#include "player/gtk2/video_window.h"
#include "toolkit/signal_connect.h"

namespace player {

void WatchSurfaceSize(toolkit::TWinControl& control, std::function<void()> resized) {
  GtkWidget* surface = control.Handle();
  // The window's background does the painting: GTK paints nothing over what MPlayer draws.
  gtk_widget_set_app_paintable(surface, TRUE);
  GdkColor black{0, 0, 0, 0};
  gtk_widget_modify_bg(surface, GTK_STATE_NORMAL, &black);
  // The size last seen lives with the connection.
  toolkit::ConnectSignal(
      surface, "size-allocate",
      [resized = std::move(resized), width = -1, height = -1](GtkWidget* widget, GtkAllocation* allocation) mutable {
        if (allocation->width == width && allocation->height == height) return;
        width = allocation->width;
        height = allocation->height;
        if (!widget->window) return;
        // The event box's own handler has already given its window the new size, and the video window
        // has been placed in it. Cleared to the black background at once, and sent before MPlayer is
        // asked to draw again, so that the clearing never lands on a new picture.
        gdk_window_clear(widget->window);
        if (GdkWindow* video = VideoWindowOf(widget)) gdk_window_clear(video);
        gdk_flush();
        if (resized) resized();
      });
}

void ClearVideoWindow(toolkit::TWinControl& control) {
  if (!control.HandleAllocated()) return;
  GdkWindow* video = VideoWindowOf(control.Handle());
  if (!video) return;
  gdk_window_clear(video);
  gdk_flush();
}

}  // namespace player
