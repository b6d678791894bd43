// A top-level window whose client area holds the form's controls.
#pragma once

#include "toolkit/form_input.h"
#include "toolkit/win_control.h"

namespace toolkit {

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // Runs OnCreate once the form and its components are built.
  void AfterConstruction();
  void Show();
  void Close();
  bool Showing() const { return showing_; }
  // The smallest client area the user can give the window (0 for no limit); GTK and the window
  // manager keep to it.
  void SetMinimumSize(int width, int height);
  int MinimumWidth() const { return min_width_; }
  int MinimumHeight() const { return min_height_; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnClose;

  // Sees every key press before the focused control (toolkit/form_input.h).
  TKeyPressEvent OnKeyPress;
  // The window manager's fullscreen state, as it last reported it; OnFullScreenChange follows it.
  bool FullScreen() const { return full_screen_; }
  // Asks the window manager; FullScreen changes when it answers.
  void SetFullScreen(bool on);
  TNotifyEvent OnFullScreenChange;

  NativeWidget CreateNativeWidget(const TCreateParams& params) override;
  void ConnectStandardSignals(GtkWidget* top) override;

 protected:
  void CaptionChanged() override;
  void PushBoundsToWidget() override;

 private:
  friend struct FormInputSignals;
  bool showing_ = false;
  bool syncing_from_widget_ = false;  // the window reported its size: nothing to push back
  bool created_ = false;
  bool closing_ = false;
  int min_width_ = 0;
  int min_height_ = 0;
  void ApplyMinimumSize(GtkWindow* window) const;
  bool full_screen_ = false;
};

}  // namespace toolkit
