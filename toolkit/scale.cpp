#include "toolkit/scale.h"

#include "toolkit/application.h"

namespace toolkit {

TScale::TScale(TComponent* owner) : TTrackBar(owner) {}

std::string TScale::DisplayedText() const { return ValueText ? ValueText(Position()) : std::to_string(Position()); }

void TScale::RefreshText() {
  if (HandleAllocated()) gtk_widget_queue_resize(Handle());
}

void TScale::SetStep(int step) {
  step_ = step;
  if (HandleAllocated()) gtk_range_set_increments(GTK_RANGE(Handle()), step_, step_);
}

NativeWidget TScale::CreateNativeWidget(const TCreateParams& params) {
  NativeWidget widget = TTrackBar::CreateNativeWidget(params);
  gtk_scale_set_draw_value(GTK_SCALE(widget.Top), TRUE);
  gtk_scale_set_value_pos(GTK_SCALE(widget.Top), GTK_POS_RIGHT);
  gtk_range_set_increments(GTK_RANGE(widget.Top), step_, step_);
  return widget;
}

gchar* TScale::FormatValue(GtkScale* /*scale*/, gdouble /*value*/, gpointer data) {
  auto* self = static_cast<TScale*>(data);
  std::string text;
  GuardCallback([&] { text = self->DisplayedText(); });
  return g_strdup(text.c_str());
}

void TScale::ConnectStandardSignals(GtkWidget* top) {
  TTrackBar::ConnectStandardSignals(top);
  g_signal_connect(top, "format-value", G_CALLBACK(FormatValue), this);
}

}  // namespace toolkit
