// A horizontal slider of whole numbers. Position stays within Min..Max; OnChange comes for every change
// of Position, whether the user or code made it.
#pragma once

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

  TNotifyEvent OnChange;

  NativeWidget CreateNativeWidget(const TCreateParams& params) override;
  void ConnectStandardSignals(GtkWidget* top) override;

 private:
  void ApplyRange();
  void Changed();

  int min_ = 0;
  int max_ = 10;
  int position_ = 0;
  GtkAdjustment* adjustment_ = nullptr;  // owned by the scale widget
  bool updating_widget_ = false;
};

}  // namespace toolkit
