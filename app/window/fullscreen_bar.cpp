/*
 * Builds, on the first Show, a popup row of controls that is resized to the main window's monitor
 * width and placed along that monitor's bottom edge. The two buttons pass a KeyAction to run_, so
 * they act exactly as their keys. The seek and volume scales drive the window's own track bars'
 * adjustments, and the two time labels copy the window's labels on Show and TimesChanged. Enter
 * and leave events keep pointer_inside_ up to date and raise OnPointerLeft. SeekPressed and
 * SeekReleased rewrite left clicks beside the thumb as a matched middle press and release.
 */
#include "app/window/fullscreen_bar.h"

#include <utility>

#include "app/window/key_texts.h"
#include "toolkit/signal_connect.h"

namespace app {

// Only keeps references and the callback; no widget exists until Build, and the referenced
// controls must outlive the bar.
FullScreenBar::FullScreenBar(toolkit::TForm& mainWindow, toolkit::TTrackBar& seekBar, toolkit::TLabel& positionLabel,
                             toolkit::TLabel& lengthLabel, toolkit::TTrackBar& volumeScale,
                             std::function<void(KeyAction)> run)
    : main_window_(mainWindow),
      seek_bar_(seekBar),
      position_label_(positionLabel),
      length_label_(lengthLabel),
      volume_scale_control_(volumeScale),
      run_(std::move(run)) {}

// window_'s deleter destroys the popup, and the popup takes the child widgets with it.
FullScreenBar::~FullScreenBar() = default;

void FullScreenBar::Build() {
  // A popup window: the window manager neither frames nor places it, and the fullscreen window's
  // layout knows nothing of it.
  window_.reset(gtk_window_new(GTK_WINDOW_POPUP));
  // A borrowed pointer for the GTK calls; window_ keeps ownership.
  GtkWidget* window = window_.get();
  gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(main_window_.Handle()));
  gtk_container_set_border_width(GTK_CONTAINER(window), 4);
  // Children are not forced to equal widths and are set 6 pixels apart.
  GtkWidget* row = gtk_hbox_new(FALSE, 6);
  gtk_container_add(GTK_CONTAINER(window), row);

  // The caption comes from the action table and the tooltip adds the action's keys, so the bar
  // names things as the menu does.
  play_button_ = gtk_button_new_with_label(std::string(RowOf(KeyAction::PlayPause).Label).c_str());
  gtk_widget_set_tooltip_text(play_button_, ActionTip(KeyAction::PlayPause).c_str());
  toolkit::ConnectSignal(play_button_, "clicked", [this](GtkButton*) { run_(KeyAction::PlayPause); });
  gtk_box_pack_start(GTK_BOX(row), play_button_, FALSE, FALSE, 0);

  // Starts from the window's current caption; TimesChanged keeps it in step afterwards.
  position_text_ = gtk_label_new(position_label_.Caption().c_str());
  gtk_box_pack_start(GTK_BOX(row), position_text_, FALSE, FALSE, 0);

  // The window's own seek bar's adjustment: moving this one moves that one, which seeks.
  seek_scale_ = gtk_hscale_new(gtk_range_get_adjustment(GTK_RANGE(seek_bar_.Handle())));
  // No number is drawn beside the thumb; the labels carry the times.
  gtk_scale_set_draw_value(GTK_SCALE(seek_scale_), FALSE);
  gtk_widget_set_tooltip_text(seek_scale_, "Aller à cet instant");
  toolkit::ConnectSignal<&FullScreenBar::SeekPressed>(seek_scale_, "button-press-event", this);
  toolkit::ConnectSignal<&FullScreenBar::SeekReleased>(seek_scale_, "button-release-event", this);
  // Only the seek scale takes the spare width; the other children keep their natural size.
  gtk_box_pack_start(GTK_BOX(row), seek_scale_, TRUE, TRUE, 0);

  length_text_ = gtk_label_new(length_label_.Caption().c_str());
  gtk_box_pack_start(GTK_BOX(row), length_text_, FALSE, FALSE, 0);

  volume_scale_ = gtk_hscale_new(gtk_range_get_adjustment(GTK_RANGE(volume_scale_control_.Handle())));
  gtk_scale_set_draw_value(GTK_SCALE(volume_scale_), FALSE);
  // A fixed width of 120 pixels, with the height left to the scale (-1).
  gtk_widget_set_size_request(volume_scale_, 120, -1);
  gtk_widget_set_tooltip_text(volume_scale_, VolumeTip().c_str());
  gtk_box_pack_start(GTK_BOX(row), volume_scale_, FALSE, FALSE, 0);

  leave_button_ = gtk_button_new_with_label(std::string(RowOf(KeyAction::LeaveFullScreen).Label).c_str());
  gtk_widget_set_tooltip_text(leave_button_, ActionTip(KeyAction::LeaveFullScreen).c_str());
  toolkit::ConnectSignal(leave_button_, "clicked", [this](GtkButton*) { run_(KeyAction::LeaveFullScreen); });
  gtk_box_pack_start(GTK_BOX(row), leave_button_, FALSE, FALSE, 0);

  // Moving into a child's window is no leaving.
  toolkit::ConnectSignal(window, "enter-notify-event", [this](GtkWidget*, GdkEventCrossing* event) {
    // Entering from a child (INFERIOR) is skipped, so only a real arrival from outside the popup
    // sets the flag.
    if (event->detail != GDK_NOTIFY_INFERIOR) pointer_inside_ = true;
    return false;
  });
  toolkit::ConnectSignal(window, "leave-notify-event", [this](GtkWidget*, GdkEventCrossing* event) {
    // Moving from the popup into one of its children is not a leave, so nothing changes and
    // OnPointerLeft is not raised.
    if (event->detail == GDK_NOTIFY_INFERIOR) return false;
    pointer_inside_ = false;
    if (OnPointerLeft) OnPointerLeft();
    return false;
  });
  // Only the row and its children are shown; the popup itself stays hidden until Show.
  gtk_widget_show_all(row);
}

void FullScreenBar::Show() {
  if (!window_) Build();
  // An already visible bar is neither moved nor refreshed again.
  if (Shown()) return;
  TimesChanged();
  GtkWidget* main = main_window_.Handle();
  GdkScreen* screen = gtk_widget_get_screen(main);
  GdkRectangle monitor;
  // Uses the monitor that holds the main window's GdkWindow, or monitor 0 while that window is not
  // realized.
  gdk_screen_get_monitor_geometry(screen, main->window ? gdk_screen_get_monitor_at_window(screen, main->window) : 0,
                                  &monitor);
  GtkRequisition wanted;
  gtk_widget_size_request(window_.get(), &wanted);
  // For example, a 1920x1080 monitor at (0,0) with a requested height of 40 gives a 1920x40 bar at
  // (0,1040).
  gtk_window_resize(GTK_WINDOW(window_.get()), monitor.width, wanted.height);
  gtk_window_move(GTK_WINDOW(window_.get()), monitor.x, monitor.y + monitor.height - wanted.height);
  gtk_widget_show(window_.get());
}

void FullScreenBar::Hide() {
  if (!window_) return;
  gtk_widget_hide(window_.get());
  // Cleared so that PointerInside reads false once the bar is hidden.
  pointer_inside_ = false;
}

bool FullScreenBar::Shown() const { return window_ && GTK_WIDGET_VISIBLE(window_.get()); }

void FullScreenBar::TimesChanged() {
  // Before Build there are no labels to update; Build reads the captions itself.
  if (!window_) return;
  gtk_label_set_text(GTK_LABEL(position_text_), position_label_.Caption().c_str());
  gtk_label_set_text(GTK_LABEL(length_text_), length_label_.Caption().c_str());
}

std::string FullScreenBar::PositionText() const {
  // Empty until the bar has been built.
  return position_text_ ? gtk_label_get_text(GTK_LABEL(position_text_)) : "";
}

std::string FullScreenBar::LengthText() const {
  return length_text_ ? gtk_label_get_text(GTK_LABEL(length_text_)) : "";
}

// As the window's seek bar (toolkit/track_bar.cpp): a left press beside the thumb is handed to GTK as
// a middle one, which puts the thumb under the pointer, instead of moving it by a page.
bool FullScreenBar::SeekPressed(GtkWidget* scale, GdkEventButton* event) {
  // Returning false at every exit lets GTK's own handler run on the event, rewritten or not.
  if (event->button != 1) return false;
  GtkSettings* settings = gtk_widget_get_settings(scale);
  gboolean primary_warps = FALSE;
  // The setting is read only if the settings class has it, since g_object_get on an unknown
  // property only warns.
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(settings), "gtk-primary-button-warps-slider"))
    g_object_get(settings, "gtk-primary-button-warps-slider", &primary_warps, nullptr);
  // GTK already moves the thumb to the pointer on a left press here, so nothing is rewritten.
  if (primary_warps) return false;
  gint thumb_start = 0, thumb_end = 0;
  gtk_range_get_slider_range(GTK_RANGE(scale), &thumb_start, &thumb_end);
  // A press on the thumb starts an ordinary drag.
  if (event->x >= thumb_start && event->x < thumb_end) return false;
  // For example, with the thumb spanning x 100 to 120, a left press at x 300 reaches GTK as button
  // 2.
  event->button = 2;
  // Remembered so that the matching release is rewritten too.
  press_handed_as_middle_ = true;
  return false;
}

bool FullScreenBar::SeekReleased(GtkWidget* /*scale*/, GdkEventButton* event) {
  // Only the release of a rewritten press is changed, so GTK sees a middle press paired with a
  // middle release.
  if (event->button != 1 || !press_handed_as_middle_) return false;
  press_handed_as_middle_ = false;
  event->button = 2;
  return false;
}

}  // namespace app
