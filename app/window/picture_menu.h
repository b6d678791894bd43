// The menu on the picture: every action of the window within reach of the mouse, opened by a
// right-click on the player view and by the menu's keys (Menu, Shift+F10), in fullscreen too. It is
// made from the action table each time it opens, so that it shows the state of that moment: items
// that cannot act now are insensitive, check and radio items show what is on. An item runs what its
// key runs (EverydayControls::Run); the keys it shows are only shown.
#pragma once

#include <gtk/gtk.h>

#include "app/logic/key_bindings.h"
#include "app/window/window_view.h"
#include "toolkit/popup_menu.h"

namespace app {

class EverydayControls;
class PlaybackCoordinator;
class PlayerFeatures;
class StreamControls;

// The recent files the menu offers: sound and video.
inline constexpr const char* kRecentMediaTypes[] = {"video/*", "audio/*"};

class PictureMenu {
 public:
  PictureMenu(const WindowView& view, EverydayControls& controls, PlaybackCoordinator& playback,
              PlayerFeatures& features, StreamControls& streams);
  PictureMenu(const PictureMenu&) = delete;
  PictureMenu& operator=(const PictureMenu&) = delete;

  // Makes the menu and shows it at the pointer: `button` the mouse button that opened it, 0 for a
  // key; `time` the opening event's, 0 for the event being handled.
  void Show(unsigned button, unsigned time);

  toolkit::TPopupMenu& Menu() { return popup_; }

 private:
  // The rows of `group` that the menu itself shows, in table order.
  void AddActions(GtkWidget* menu, ActionGroup group);
  void AddAction(GtkWidget* menu, const ActionRow& row);
  void AddRecentFiles(GtkWidget* menu);
  // The submenu of the speeds: the presets as radio items, then the speed keys' actions.
  void AddSpeedMenu(GtkWidget* menu);
  // The rows of the table that a submenu shows after its own items, in table order.
  void AddActionsOf(GtkWidget* menu, MenuPlace place);
  // The submenus of the file playing: its audio tracks, its subtitles (with loading a file and the
  // delay) and its chapters, each with the current one checked; insensitive with nothing to choose.
  void AddAudioMenu(GtkWidget* menu);
  void AddSubtitleMenu(GtkWidget* menu);
  void AddChapterMenu(GtkWidget* menu);

  WindowView view_;
  EverydayControls& controls_;
  PlaybackCoordinator& playback_;
  PlayerFeatures& features_;
  StreamControls& streams_;
  toolkit::TPopupMenu popup_;
};

}  // namespace app
