#include "toolkit/track_bar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/signal_connect.h"

namespace toolkit {

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) { SetInitialBounds(0, 0, 100, 25); }

// The scale's "destroy" handler writes to this bar, so the widget goes while the bar is still whole.
TTrackBar::~TTrackBar() { DestroyHandle(); }

void TTrackBar::SetMin(int value) {
  if (value == min_) return;
  min_ = value;
  if (max_ < min_) max_ = min_;
  ApplyRange();
}

void TTrackBar::SetMax(int value) {
  if (value == max_) return;
  max_ = value;
  if (min_ > max_) min_ = max_;
  ApplyRange();
}

void TTrackBar::SetPosition(int value) {
  value = std::clamp(value, min_, max_);
  if (value == position_) return;
  position_ = value;
  if (adjustment_) {
    updating_widget_ = true;
    gtk_adjustment_set_value(adjustment_, position_);
    updating_widget_ = false;
  }
  Changed();
}

void TTrackBar::ApplyRange() {
  const int clamped = std::clamp(position_, min_, max_);
  const bool moved = clamped != position_;
  position_ = clamped;
  if (adjustment_) {
    updating_widget_ = true;
    // GTK needs a non-empty range to draw a scale; an empty one shows the thumb at the start.
    gtk_adjustment_configure(adjustment_, position_, min_, max_ > min_ ? max_ : min_ + 1, 1, 1, 0);
    updating_widget_ = false;
  }
  if (moved) Changed();
}

void TTrackBar::SetMarks(std::vector<double> values) {
  if (values == marks_) return;
  marks_ = std::move(values);
  ApplyMarks();
}

void TTrackBar::ApplyMarks() {
  if (!HandleAllocated()) return;
  GtkScale* scale = GTK_SCALE(Handle());
  gtk_scale_clear_marks(scale);
  for (const double value : marks_) gtk_scale_add_mark(scale, value, GTK_POS_BOTTOM, nullptr);
}

void TTrackBar::Changed() {
  if (OnChange) OnChange(this);
}

NativeWidget TTrackBar::CreateNativeWidget(const TCreateParams& /*params*/) {
  GtkObject* adjustment = gtk_adjustment_new(position_, min_, max_ > min_ ? max_ : min_ + 1, 1, 1, 0);
  GtkWidget* scale = gtk_hscale_new(GTK_ADJUSTMENT(adjustment));
  gtk_scale_set_draw_value(GTK_SCALE(scale), FALSE);
  gtk_range_set_increments(GTK_RANGE(scale), 1, 1);
  adjustment_ = GTK_ADJUSTMENT(adjustment);
  for (const double value : marks_) gtk_scale_add_mark(GTK_SCALE(scale), value, GTK_POS_BOTTOM, nullptr);
  return {scale, nullptr};
}

// GTK 2 moves a range by a page on a left click in the trough and puts the thumb under the pointer on
// a middle click, then drags it from there (unless the desktop's setting already gives the left button
// that role). A left press beside the thumb is handed to GTK as a middle one, which GTK then treats
// with its own geometry; a press on the thumb is left as it is, so dragging is untouched.
bool TTrackBar::ButtonPressed(GtkWidget* widget, GdkEventButton* event) {
  if (!jumps_on_click_ || event->button != 1) return false;
  GtkSettings* settings = gtk_widget_get_settings(widget);
  gboolean primary_warps = FALSE;
  // The setting came late in GTK 2.24's life.
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(settings), "gtk-primary-button-warps-slider"))
    g_object_get(settings, "gtk-primary-button-warps-slider", &primary_warps, nullptr);
  if (primary_warps) return false;
  // The thumb's ends, in the coordinates of the range's input window, which the press is given in.
  gint thumb_start = 0, thumb_end = 0;
  gtk_range_get_slider_range(GTK_RANGE(widget), &thumb_start, &thumb_end);
  if (event->x >= thumb_start && event->x < thumb_end) return false;
  event->button = 2;
  press_handed_as_middle_ = true;
  return false;
}

bool TTrackBar::ButtonReleased(GtkWidget* /*widget*/, GdkEventButton* event) {
  if (event->button != 1 || !press_handed_as_middle_) return false;
  press_handed_as_middle_ = false;
  event->button = 2;
  return false;
}

void TTrackBar::ConnectStandardSignals(GtkWidget* top) {
  ConnectSignal(adjustment_, "value-changed", [this](GtkAdjustment* adjustment) {
    if (updating_widget_) return;
    const int value = std::clamp(static_cast<int>(std::lround(gtk_adjustment_get_value(adjustment))), min_, max_);
    if (value == position_) return;
    position_ = value;
    Changed();
  });
  // Before GTK's own handlers, which read the button.
  ConnectSignal<&TTrackBar::ButtonPressed>(top, "button-press-event", this);
  ConnectSignal<&TTrackBar::ButtonReleased>(top, "button-release-event", this);
  // The adjustment belongs to the scale; forget it when the scale goes.
  ConnectSignal(top, "destroy", [this](GtkObject* /*scale*/) { adjustment_ = nullptr; });
}

}  // namespace toolkit
