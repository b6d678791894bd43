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
// A picture lower than this is left out: the text alone says more.
constexpr int kSmallestPicturePixels = 24;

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

ViewPicture AdoptViewPicture(GdkPixbuf* pixbuf) {
  if (!pixbuf) return {};
  return ViewPicture(pixbuf, [](GdkPixbuf* owned) { g_object_unref(owned); });
}

void DrawViewCaption(toolkit::TWinControl& control, const std::string& text, const ViewPicture& picture) {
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
    const int shownHeight = std::min(height, surface->allocation.height);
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

    // The picture keeps its shape in the room above the text, margins left at every side.
    double scale = 0.0;
    int pictureWidth = 0, pictureHeight = 0;
    if (picture) {
      const int roomHeight = shownHeight - layoutHeight - 3 * kMarginPixels;
      const int roomWidth = shownWidth - 2 * kMarginPixels;
      const int naturalWidth = gdk_pixbuf_get_width(picture.get());
      const int naturalHeight = gdk_pixbuf_get_height(picture.get());
      if (roomHeight >= kSmallestPicturePixels && roomWidth > 0 && naturalWidth > 0 && naturalHeight > 0) {
        scale =
            std::min(static_cast<double>(roomWidth) / naturalWidth, static_cast<double>(roomHeight) / naturalHeight);
        pictureWidth = static_cast<int>(naturalWidth * scale);
        pictureHeight = static_cast<int>(naturalHeight * scale);
        if (pictureHeight < kSmallestPicturePixels) scale = 0.0;
      }
    }
    const int blockHeight = scale > 0.0 ? pictureHeight + kMarginPixels + layoutHeight : layoutHeight;
    const int top = (height - blockHeight) / 2;
    if (scale > 0.0) {
      cairo_save(cairo.get());
      cairo_translate(cairo.get(), (width - pictureWidth) / 2, top);
      cairo_rectangle(cairo.get(), 0, 0, pictureWidth, pictureHeight);
      cairo_clip(cairo.get());
      cairo_scale(cairo.get(), scale, scale);
      gdk_cairo_set_source_pixbuf(cairo.get(), picture.get(), 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cairo.get()), CAIRO_FILTER_GOOD);
      cairo_paint(cairo.get());
      cairo_restore(cairo.get());
    }
    cairo_set_source_rgb(cairo.get(), 1.0, 1.0, 1.0);
    cairo_move_to(cairo.get(), (width - textWidth) / 2, top + blockHeight - layoutHeight);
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
