#include "player/gtk2/view_caption.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include "player/gtk2/video_window.h"
#include "toolkit/signal_connect.h"

namespace player {

namespace {

// Room kept free at either side of the text.
constexpr int kMarginPixels = 12;
// The title against the view's ordinary font.
constexpr double kTitleScale = 1.4;

using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)>;
using LayoutPtr = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;
using AttributesPtr = std::unique_ptr<PangoAttrList, decltype(&pango_attr_list_unref)>;

// The title's attributes over the text's first line.
AttributesPtr TitleAttributes(const std::string& text) {
  AttributesPtr attributes(pango_attr_list_new(), &pango_attr_list_unref);
  const std::size_t end = std::min(text.find('\n'), text.size());
  for (PangoAttribute* attribute : {pango_attr_weight_new(PANGO_WEIGHT_BOLD), pango_attr_scale_new(kTitleScale)}) {
    attribute->start_index = 0;
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(attributes.get(), attribute);  // the list owns it
  }
  return attributes;
}

}  // namespace

void DrawViewCaption(toolkit::TWinControl& control, const std::string& text) {
  if (!control.HandleAllocated()) return;
  GtkWidget* surface = control.Handle();
  GdkWindow* video = VideoWindowOf(surface);
  if (!video) return;
  gdk_window_clear(video);
  if (!text.empty()) {
    int width = 0, height = 0;
    gdk_drawable_get_size(GDK_DRAWABLE(video), &width, &height);
    // The video window can be larger than the surface, which then shows its middle.
    const int shownWidth = std::min(width, surface->allocation.width);
    CairoPtr cairo(gdk_cairo_create(GDK_DRAWABLE(video)), &cairo_destroy);
    LayoutPtr layout(pango_cairo_create_layout(cairo.get()), &g_object_unref);
    // Grey shades on black: coloured fringes of sub-pixel smoothing would show on a dark ground.
    FontOptionsPtr options(cairo_font_options_create(), &cairo_font_options_destroy);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options.get());
    pango_layout_context_changed(layout.get());
    pango_layout_set_font_description(layout.get(), surface->style->font_desc);
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_attributes(layout.get(), TitleAttributes(text).get());
    const int textWidth = std::max(shownWidth - 2 * kMarginPixels, 1);
    pango_layout_set_width(layout.get(), textWidth * PANGO_SCALE);
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    int layoutHeight = 0;
    pango_layout_get_pixel_size(layout.get(), nullptr, &layoutHeight);
    cairo_set_source_rgb(cairo.get(), 1.0, 1.0, 1.0);
    cairo_move_to(cairo.get(), (width - textWidth) / 2, (height - layoutHeight) / 2);
    pango_cairo_show_layout(cairo.get(), layout.get());
  }
  // On the screen before anything drawn after it.
  gdk_flush();
}

void WatchVideoWindowExposed(toolkit::TWinControl& control, std::function<void()> exposed) {
  toolkit::ConnectSignal(
      control.Handle(), "expose-event",
      [exposed = std::move(exposed)](GtkWidget* widget, GdkEventExpose* event) {
        // The video window takes the surface's events; the surface's own window is covered by it.
        if (event->window == VideoWindowOf(widget) && event->count == 0) exposed();
        return false;
      },
      toolkit::SignalOrder::AfterDefault);
}

}  // namespace player
