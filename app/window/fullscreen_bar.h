// The bar of controls over the lower part of the screen in fullscreen: play/pause, the seek bar, the
// position and the length, the volume and leaving fullscreen. It is a window of its own, placed by
// the program above the fullscreen window and outside the window manager's layout, so that showing
// and hiding it never changes the size of the player view (MPlayer's window). Its seek bar and its
// volume scale share the adjustments of the window's own, so they move together and act alike.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtk/gtk.h>

#include "app/logic/key_bindings.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/track_bar.h"

namespace app {

class FullScreenBar {
 public:
  // `run` runs an action as its key does.
  FullScreenBar(toolkit::TForm& mainWindow, toolkit::TTrackBar& seekBar, toolkit::TLabel& positionLabel,
                toolkit::TLabel& lengthLabel, toolkit::TTrackBar& volumeScale, std::function<void(KeyAction)> run);
  ~FullScreenBar();
  FullScreenBar(const FullScreenBar&) = delete;
  FullScreenBar& operator=(const FullScreenBar&) = delete;

  // Shows the bar along the bottom of the main window's screen (made on first use).
  void Show();
  void Hide();
  bool Shown() const;
  // The pointer is over the bar (it holds the bar up).
  bool PointerInside() const { return pointer_inside_; }
  // The window's position or length texts changed: the bar shows them too while it is up.
  void TimesChanged();

  // Raised when the pointer leaves the bar for the picture.
  std::function<void()> OnPointerLeft;

  // For tests: the bar's widgets once made, or null.
  GtkWidget* Window() const { return window_.get(); }
  GtkWidget* PlayButton() const { return play_button_; }
  GtkWidget* SeekScale() const { return seek_scale_; }
  GtkWidget* VolumeScale() const { return volume_scale_; }
  GtkWidget* LeaveButton() const { return leave_button_; }
  std::string PositionText() const;
  std::string LengthText() const;

 private:
  struct WidgetDestroyer {
    void operator()(GtkWidget* widget) const { gtk_widget_destroy(widget); }
  };
  void Build();
  bool SeekPressed(GtkWidget* scale, GdkEventButton* event);
  bool SeekReleased(GtkWidget* scale, GdkEventButton* event);

  toolkit::TForm& main_window_;
  toolkit::TTrackBar& seek_bar_;
  toolkit::TLabel& position_label_;
  toolkit::TLabel& length_label_;
  toolkit::TTrackBar& volume_scale_control_;
  std::function<void(KeyAction)> run_;
  std::unique_ptr<GtkWidget, WidgetDestroyer> window_;
  // Children of window_, which owns them.
  GtkWidget* play_button_ = nullptr;
  GtkWidget* seek_scale_ = nullptr;
  GtkWidget* volume_scale_ = nullptr;
  GtkWidget* leave_button_ = nullptr;
  GtkWidget* position_text_ = nullptr;
  GtkWidget* length_text_ = nullptr;
  bool pointer_inside_ = false;
  bool press_handed_as_middle_ = false;
};

}  // namespace app
