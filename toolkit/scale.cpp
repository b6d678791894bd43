/*
 * Gives the track bar a value text drawn to the right of the thumb and a settable step. The text
 * comes from DisplayedText, which GTK asks for through the scale's "format-value" signal. The step
 * is applied when the widget is created and again by SetStep while the widget exists.
 */
#include "toolkit/scale.h"

#include "toolkit/signal_connect.h"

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
  // step_ may have been set before the widget existed; it replaces the track bar's increments of
  // 1, 1 here.
  gtk_range_set_increments(GTK_RANGE(widget.Top), step_, step_);
  return widget;
}

void TScale::ConnectStandardSignals(GtkWidget* top) {
  TTrackBar::ConnectStandardSignals(top);
  ConnectSignal(top, "format-value", [this](GtkScale* /*scale*/, gdouble /*value*/) { return DisplayedText(); });
}

}  // namespace toolkit
