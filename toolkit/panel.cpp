#include "toolkit/panel.h"

#include "toolkit/canvas.h"
#include "toolkit/signal_connect.h"

namespace toolkit {

// The raised bevel: light on the top and left edges, dark on the bottom and right ones.
bool TPanel::DrawBevel(GtkWidget* widget, GdkEventExpose* event) {
  if (event->window != widget->window || !bevel_) return false;
  GtkStyle* style = widget->style;
  const int w = widget->allocation.width, h = widget->allocation.height;
  if (w < 2 || h < 2) return false;
  // A child drawn again inside the panel (a moving thumb, a new time) leaves the edges untouched.
  const GdkRectangle& area = event->area;
  if (area.x >= kBevelWidth && area.y >= kBevelWidth && area.x + area.width <= w - kBevelWidth &&
      area.y + area.height <= h - kBevelWidth)
    return false;
  GdkGC* light = style->light_gc[GTK_STATE_NORMAL];
  GdkGC* dark = style->dark_gc[GTK_STATE_NORMAL];
  gdk_draw_line(widget->window, light, 0, 0, w - 1, 0);
  gdk_draw_line(widget->window, light, 0, 0, 0, h - 1);
  gdk_draw_line(widget->window, dark, 0, h - 1, w - 1, h - 1);
  gdk_draw_line(widget->window, dark, w - 1, 0, w - 1, h - 1);
  return false;
}

TPanel::TPanel(TComponent* owner) : TWinControl(owner) { SetInitialBounds(0, 0, 170, 50); }

TRect TPanel::AdjustedClientRect() const {
  const int bevel = bevel_ ? kBevelWidth : 0;
  return {bevel, bevel, Width() - bevel, Height() - bevel};
}

void TPanel::SetBevel(bool shown) {
  if (shown == bevel_) return;
  bevel_ = shown;
  AlignControls();
  Invalidate();
}

NativeWidget TPanel::CreateNativeWidget(const TCreateParams& params) {
  NativeWidget native = TWinControl::CreateNativeWidget(params);
  ConnectSignal<&TPanel::DrawBevel>(native.Top, "expose-event", this, SignalOrder::AfterDefault);
  return native;
}

}  // namespace toolkit
