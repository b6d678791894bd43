#include "toolkit/label.h"

#include "toolkit/application.h"

namespace toolkit {

TLabel::TLabel(TComponent* owner) : TWinControl(owner) { SetInitialBounds(0, 0, 40, 17); }

NativeWidget TLabel::CreateNativeWidget(const TCreateParams& /*params*/) {
  // An event box gives the label a window of its own (its own background, as ParentColor false asks).
  GtkWidget* box = gtk_event_box_new();
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), ParentColor ? FALSE : TRUE);
  GtkWidget* label = gtk_label_new(Caption().c_str());
  gtk_misc_set_alignment(GTK_MISC(label), 0.0f, 0.0f);
  gtk_container_add(GTK_CONTAINER(box), label);
  gtk_widget_show(label);
  // The label's style (its font) is settled once it sits in its window, and may change later: the
  // width follows.
  g_signal_connect_after(label, "style-set", G_CALLBACK(+[](GtkWidget*, GtkStyle*, gpointer data) {
                           GuardCallback([&] { static_cast<TLabel*>(data)->AdjustSize(); });
                         }),
                         this);
  return {box, nullptr};
}

void TLabel::HandleCreated() { AdjustSize(); }

void TLabel::CaptionChanged() {
  if (HandleAllocated()) gtk_label_set_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(Handle()))), Caption().c_str());
  AdjustSize();
}

int TLabel::TextWidth() {
  int width = 0, height = 0;
  if (HandleAllocated()) {
    // The label's own layout, which it needs anyway to size and draw the text: a layout made only to
    // measure would shape the text a second time at every caption change. The label neither wraps nor
    // ellipsizes, so its layout has the text's natural width.
    pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(gtk_bin_get_child(GTK_BIN(Handle())))), &width,
                                &height);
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
