#include "toolkit/canvas.h"

#include <memory>

#include <gtk/gtk.h>

#include "toolkit/win_control.h"

namespace toolkit {

namespace {

GdkColor ToGdk(TColor color) {
  GdkColor c{};
  c.red = static_cast<guint16>((color & 0xFF) * 257);
  c.green = static_cast<guint16>(((color >> 8) & 0xFF) * 257);
  c.blue = static_cast<guint16>(((color >> 16) & 0xFF) * 257);
  return c;
}

struct GcDeleter {
  void operator()(GdkGC* gc) const { g_object_unref(gc); }
};
using GcPtr = std::unique_ptr<GdkGC, GcDeleter>;

GcPtr MakeGc(GdkDrawable* target, TColor color) {
  GcPtr gc(gdk_gc_new(target));
  GdkColor c = ToGdk(color);
  gdk_gc_set_rgb_fg_color(gc.get(), &c);
  return gc;
}

}  // namespace

GdkDrawable* TControlCanvas::Target() const {
  if (bound_) return bound_;
  if (!control_.HandleAllocated()) return nullptr;
  GtkWidget* widget = control_.Handle();
  return widget->window ? GDK_DRAWABLE(widget->window) : nullptr;
}

void TControlCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  GdkDrawable* target = Target();
  if (!target || x2 <= x1 || y2 <= y1) return;
  GcPtr fill = MakeGc(target, Brush.Color);
  gdk_draw_rectangle(target, fill.get(), TRUE, x1, y1, x2 - x1, y2 - y1);
  GcPtr outline = MakeGc(target, Pen.Color);
  // The outline's last pixels lie on x2-1 and y2-1.
  gdk_draw_rectangle(target, outline.get(), FALSE, x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

void TControlCanvas::Line(int x1, int y1, int x2, int y2) {
  GdkDrawable* target = Target();
  if (!target || (x1 == x2 && y1 == y2)) return;
  GcPtr pen = MakeGc(target, Pen.Color);
  // X leaves out the end point of a thin line itself with this cap style; the other pixels stay those
  // of the full line (stepping the end point back by hand would change the slope).
  gdk_gc_set_line_attributes(pen.get(), 0, GDK_LINE_SOLID, GDK_CAP_NOT_LAST, GDK_JOIN_MITER);
  gdk_draw_line(target, pen.get(), x1, y1, x2, y2);
}

}  // namespace toolkit
