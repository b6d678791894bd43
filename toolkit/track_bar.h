// A horizontal slider of whole numbers. Position stays within Min..Max; OnChange comes for every change
// of Position, whether the user or code made it. With JumpsOnClick, a left click beside the thumb
// moves it to the point clicked (GTK's own left click moves by a page); dragging is the same either way.
#pragma once

#include <vector>

#include "toolkit/win_control.h"

namespace toolkit {

class TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TComponent* owner);
  ~TTrackBar() override;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetMin(int value);
  // A maximum below the minimum lowers the minimum too.
  void SetMax(int value);
  void SetPosition(int value);
  // Marks drawn under the slider at these values (a film's chapter starts), in place of those before;
  // none clears them. Kept while the native widget is made again.
  void SetMarks(std::vector<double> values);
  const std::vector<double>& Marks() const { return marks_; }
  bool JumpsOnClick() const { return jumps_on_click_; }
  void SetJumpsOnClick(bool jumps) { jumps_on_click_ = jumps; }

  TNotifyEvent OnChange;

  NativeWidget CreateNativeWidget(const TCreateParams& params) override;
  void ConnectStandardSignals(GtkWidget* top) override;

 private:
  void ApplyRange();
  void ApplyMarks();
  void Changed();
  bool ButtonPressed(GtkWidget* widget, GdkEventButton* event);
  bool ButtonReleased(GtkWidget* widget, GdkEventButton* event);

  int min_ = 0;
  int max_ = 10;
  int position_ = 0;
  std::vector<double> marks_;
  GtkAdjustment* adjustment_ = nullptr;  // owned by the scale widget
  bool updating_widget_ = false;
  bool jumps_on_click_ = false;
  // A left press was handed to GTK as the middle one: its release must be too, or GTK keeps the drag.
  bool press_handed_as_middle_ = false;
};

}  // namespace toolkit
