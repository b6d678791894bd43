#include "player/gtk2/video_window.h"

#include <algorithm>
#include <memory>

#include "toolkit/signal_connect.h"

namespace player {

namespace {

constexpr const char* kVideoWindowKey = "vidmora-video-window";

struct VideoWindow {
  GdkWindow* Window = nullptr;  // destroyed when the surface is unrealized
  GdkRectangle Placed{0, 0, 0, 0};
};

VideoWindow* RecordOf(GtkWidget* surface) {
  return static_cast<VideoWindow*>(g_object_get_data(G_OBJECT(surface), kVideoWindowKey));
}

// Moves the video window where it belongs in the surface's allocation. Its size changes only when it
// must, so that MPlayer is sent a new size only for one.
void Place(VideoWindow& video, const GtkAllocation& allocation) {
  const GdkRectangle wanted = VideoWindowGeometry(allocation.width, allocation.height);
  const GdkRectangle& placed = video.Placed;
  if (wanted.width != placed.width || wanted.height != placed.height)
    gdk_window_move_resize(video.Window, wanted.x, wanted.y, wanted.width, wanted.height);
  else if (wanted.x != placed.x || wanted.y != placed.y)
    gdk_window_move(video.Window, wanted.x, wanted.y);
  video.Placed = wanted;
}

void Realized(VideoWindow* video, GtkWidget* surface) {
  if (video->Window || !surface->window) return;
  // Native from the start, like the surface above it: MPlayer is handed an X window, and every
  // move and size of it goes to the X server at once.
  gdk_window_ensure_native(surface->window);
  const GdkRectangle geometry = VideoWindowGeometry(surface->allocation.width, surface->allocation.height);
  GdkWindowAttr attributes{};
  attributes.window_type = GDK_WINDOW_CHILD;
  attributes.wclass = GDK_INPUT_OUTPUT;
  attributes.x = geometry.x;
  attributes.y = geometry.y;
  attributes.width = geometry.width;
  attributes.height = geometry.height;
  attributes.visual = gtk_widget_get_visual(surface);
  attributes.colormap = gtk_widget_get_colormap(surface);
  // The surface's own events: GTK selects the pointer's buttons on it before MPlayer can.
  attributes.event_mask = gdk_window_get_events(surface->window);
  video->Window = gdk_window_new(surface->window, &attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL | GDK_WA_COLORMAP);
  gdk_window_set_user_data(video->Window, surface);
  gtk_style_set_background(surface->style, video->Window, GTK_STATE_NORMAL);
  gdk_window_ensure_native(video->Window);
  gdk_window_show(video->Window);
  video->Placed = geometry;
}

void Unrealizing(VideoWindow* video) {
  if (!video->Window) return;
  gdk_window_set_user_data(video->Window, nullptr);
  gdk_window_destroy(video->Window);
  video->Window = nullptr;
}

}  // namespace

GdkRectangle VideoWindowGeometry(int surfaceWidth, int surfaceHeight) {
  const int width = std::max(surfaceWidth, kMinimumVideoWidth);
  const int height = std::max(surfaceHeight, kMinimumVideoHeight);
  // Centred: a surface smaller than the minimum shows the middle of the window, where the picture is.
  return GdkRectangle{(surfaceWidth - width) / 2, (surfaceHeight - height) / 2, width, height};
}

void AttachVideoWindow(GtkWidget* surface) {
  auto video = std::make_unique<VideoWindow>();
  VideoWindow* record = video.get();
  g_object_set_data_full(
      G_OBJECT(surface), kVideoWindowKey, video.release(),
      +[](gpointer data) { delete static_cast<VideoWindow*>(data); });
  // These signals run the event box's own handler first: its window exists, or has its new size, when
  // these run; connected before anyone else's, they place the video window before others see the size.
  toolkit::ConnectSignal(surface, "realize", [record](GtkWidget* widget) { Realized(record, widget); });
  toolkit::ConnectSignal(surface, "size-allocate", [record](GtkWidget* /*widget*/, GtkAllocation* allocation) {
    if (record->Window) Place(*record, *allocation);
  });
  toolkit::ConnectSignal(surface, "style-set", [record](GtkWidget* widget, GtkStyle* /*previous*/) {
    if (record->Window) gtk_style_set_background(widget->style, record->Window, GTK_STATE_NORMAL);
  });
  // This one runs its own handler last, which destroys the surface's window with every window in it.
  toolkit::ConnectSignal(surface, "unrealize", [record](GtkWidget* /*widget*/) { Unrealizing(record); });
}

GdkWindow* VideoWindowOf(GtkWidget* surface) {
  const VideoWindow* video = RecordOf(surface);
  return video ? video->Window : nullptr;
}

}  // namespace player
