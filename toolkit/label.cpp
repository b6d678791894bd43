#include "toolkit/label.h"

#include "toolkit/signal_connect.h"

namespace toolkit {
namespace {

// The label's text, laid out once per caption; it lives as long as the widget that draws it.
constexpr char kLayoutKey[] = "toolkit-label-layout";

PangoLayout* TextLayout(GtkWidget* box) {
  return static_cast<PangoLayout*>(g_object_get_data(G_OBJECT(box), kLayoutKey));
}

// Draws the text at the top left of the label, as the theme draws a label's text.
bool DrawText(GtkWidget* box, GdkEventExpose* event) {
  if (PangoLayout* layout = TextLayout(box)) {
    // Without a window of its own the box draws into its parent's, at its place there.
    const bool ownWindow = gtk_widget_get_has_window(box) && gtk_event_box_get_visible_window(GTK_EVENT_BOX(box));
    const int x = ownWindow ? 0 : box->allocation.x, y = ownWindow ? 0 : box->allocation.y;
    gtk_paint_layout(box->style, event->window, static_cast<GtkStateType>(gtk_widget_get_state(box)), FALSE,
                     &event->area, box, "label", x, y, layout);
  }
  return false;
}

// Screen readers read the text as a label's. Without an accessibility module loaded GTK hands out
// objects that do nothing, and naming those would cost work at every change of the text for nobody.
void TellScreenReaders(GtkWidget* box, const std::string& text) {
  AtkObject* accessible = gtk_widget_get_accessible(box);
  if (ATK_IS_NO_OP_OBJECT(accessible)) return;
  atk_object_set_role(accessible, ATK_ROLE_LABEL);
  atk_object_set_name(accessible, text.c_str());
}

}  // namespace

TLabel::TLabel(TComponent* owner) : TWinControl(owner) { SetInitialBounds(0, 0, 40, 17); }

// The text is drawn straight from a layout of its own rather than through a GtkLabel: a GtkLabel
// asks the whole window to be laid out again at every change of its text, while a label whose text
// changes several times a second (a playing position) needs only its own few pixels drawn again.
// Its width still follows the text through AutoSize.
NativeWidget TLabel::CreateNativeWidget(const TCreateParams& /*params*/) {
  // An event box gives the label a window of its own (its own background, as ParentColor false asks).
  GtkWidget* box = gtk_event_box_new();
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), ParentColor ? FALSE : TRUE);
  g_object_set_data_full(G_OBJECT(box), kLayoutKey, gtk_widget_create_pango_layout(box, Caption().c_str()),
                         g_object_unref);
  // After the box has painted its background.
  ConnectSignal(box, "expose-event", &DrawText, SignalOrder::AfterDefault);
  // The label's style (its font) is settled once it sits in its window, and may change later: the
  // layout and the width follow.
  ConnectSignal(
      box, "style-set",
      [this](GtkWidget* widget, GtkStyle* /*previous*/) {
        if (PangoLayout* layout = TextLayout(widget)) pango_layout_context_changed(layout);
        AdjustSize();
      },
      SignalOrder::AfterDefault);
  TellScreenReaders(box, Caption());
  return {box, nullptr};
}

void TLabel::HandleCreated() { AdjustSize(); }

void TLabel::CaptionChanged() {
  if (HandleAllocated()) {
    GtkWidget* box = Handle();
    pango_layout_set_text(TextLayout(box), Caption().c_str(), -1);
    TellScreenReaders(box, Caption());
    gtk_widget_queue_draw(box);
  }
  AdjustSize();
}

int TLabel::TextWidth() {
  int width = 0, height = 0;
  if (HandleAllocated()) {
    // The layout the label draws, so the text is shaped once per change. The label neither wraps nor
    // ellipsizes, so its layout has the text's natural width.
    pango_layout_get_pixel_size(TextLayout(Handle()), &width, &height);
    return width;
  }
  // Without a widget: the default font, through a scratch label.
  GtkWidget* scratch = gtk_label_new(nullptr);
  g_object_ref_sink(scratch);
  PangoLayout* layout = gtk_widget_create_pango_layout(scratch, Caption().c_str());
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  gtk_widget_destroy(scratch);
  g_object_unref(scratch);
  return width;
}

void TLabel::AdjustSize() {
  if (!AutoSize || !gdk_display_get_default()) return;
  const int width = TextWidth();
  if (width != Width()) SetBounds(Left() + (Align() == TAlign::alRight ? Width() - width : 0), Top(), width, Height());
}

}  // namespace toolkit
