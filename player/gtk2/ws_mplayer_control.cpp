#include "player/gtk2/ws_mplayer_control.h"

#include <cstdio>
#include <memory>

#include <gdk/gdkx.h>

#include "player/gtk2/video_window.h"
#include "toolkit/debug_log.h"
#include "toolkit/signal_connect.h"
#include "toolkit/win_control.h"

namespace player {

namespace {

// Releases the surface's record when GTK destroys the widget. A widget that no longer carries a
// record (destroy can be emitted more than once) is left alone, so the record goes exactly once.
void ReleaseSurfaceRecord(GtkObject* widget) {
  std::unique_ptr<toolkit::TWidgetInfo> info(
      static_cast<toolkit::TWidgetInfo*>(g_object_steal_data(G_OBJECT(widget), toolkit::kWidgetInfoKey)));
}

std::string HexAddress(const void* address) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llX",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

}  // namespace

TWSMPlayerControl& TWSMPlayerControl::Instance() {
  static TWSMPlayerControl instance;
  return instance;
}

GtkWidget* TWSMPlayerControl::CreateHandle(toolkit::TWinControl& control, const toolkit::TCreateParams& params) {
  if (control.IsDesigning()) return toolkit::TGtk2WSWinControl::CreateHandle(control, params);

  GtkWidget* box = gtk_event_box_new();
  auto info = std::make_unique<toolkit::TWidgetInfo>();
  info->LCLObject = &control;
  info->Style = params.Style;
  info->ExStyle = params.ExStyle;
  info->WndProc = params.WindowClass.lpfnWndProc;
  // Released by ReleaseSurfaceRecord.
  g_object_set_data(G_OBJECT(box), toolkit::kWidgetInfoKey, info.release());

  GtkAllocation allocation{params.X, params.Y, params.Width, params.Height};
  gtk_widget_size_allocate(box, &allocation);
  toolkit::ConnectSignal(box, "destroy", &ReleaseSurfaceRecord);
  AttachVideoWindow(box);
  toolkit::DebugLn("TWSMPlayerControl.CreateHandle " + HexAddress(box));
  return box;
}

void TWSMPlayerControl::DestroyHandle(toolkit::TWinControl& control) {
  toolkit::TGtk2WSWinControl::DestroyHandle(control);
}

bool RealizeSurface(toolkit::TWinControl& control) {
  if (!control.HandleAllocated()) return false;
  GtkWidget* widget = control.Handle();
  if (!GTK_WIDGET_REALIZED(widget)) {
    // Realizing needs a top-level window above the surface; without one there is no X window yet.
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    if (!top || !GTK_WIDGET_TOPLEVEL(top)) return false;
    gtk_widget_realize(widget);
  }
  return GTK_WIDGET_REALIZED(widget) && VideoWindowOf(widget) != nullptr;
}

std::uint64_t SurfaceWindowId(toolkit::TWinControl& control) {
  if (!control.HandleAllocated()) return 0;
  GdkWindow* video = VideoWindowOf(control.Handle());
  if (!video) return 0;
  return gdk_x11_drawable_get_xid(GDK_DRAWABLE(video));
}

}  // namespace player
