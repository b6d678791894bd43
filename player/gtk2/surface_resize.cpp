#include "player/gtk2/surface_resize.h"

#include <memory>
#include <utility>

#include <gtk/gtk.h>

#include "player/gtk2/video_window.h"
#include "toolkit/application.h"

namespace player {

namespace {

struct SurfaceWatch {
  std::function<void()> Resized;
  int Width = -1;
  int Height = -1;
};

void OnSurfaceAllocate(GtkWidget* widget, GtkAllocation* allocation, gpointer data) {
  auto* watch = static_cast<SurfaceWatch*>(data);
  toolkit::GuardCallback([&] {
    if (allocation->width == watch->Width && allocation->height == watch->Height) return;
    watch->Width = allocation->width;
    watch->Height = allocation->height;
    if (!widget->window) return;
    // The event box's own handler has already given its window the new size, and the video window
    // has been placed in it. Cleared to the black background at once, and sent before MPlayer is asked
    // to draw again, so that the clearing never lands on a new picture.
    gdk_window_clear(widget->window);
    if (GdkWindow* video = VideoWindowOf(widget)) gdk_window_clear(video);
    gdk_flush();
    if (watch->Resized) watch->Resized();
  });
}

}  // namespace

void WatchSurfaceSize(toolkit::TWinControl& control, std::function<void()> resized) {
  GtkWidget* surface = control.Handle();
  // The window's background does the painting: GTK paints nothing over what MPlayer draws.
  gtk_widget_set_app_paintable(surface, TRUE);
  GdkColor black{0, 0, 0, 0};
  gtk_widget_modify_bg(surface, GTK_STATE_NORMAL, &black);
  auto watch = std::make_unique<SurfaceWatch>();
  watch->Resized = std::move(resized);
  g_signal_connect_data(
      surface, "size-allocate", G_CALLBACK(OnSurfaceAllocate), watch.release(),
      +[](gpointer data, GClosure*) { delete static_cast<SurfaceWatch*>(data); }, GConnectFlags(0));
}

}  // namespace player
