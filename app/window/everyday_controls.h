// What the main window offers beyond its buttons: the actions of app/logic/key_bindings.h by their
// keys and through the menu on the picture (a right-click), the keys window, the list window,
// fullscreen with its bar of controls and the pointer, both hidden while the pointer rests over the
// picture, the wheel over the picture, and files dropped from a file manager. Made once the window's components exist;
// the buttons' keys run the buttons' handlers, and files go through the playback coordinator.
#pragma once

#include <memory>
#include <string>

#include "app/logic/key_bindings.h"
#include "app/window/window_view.h"
#include "toolkit/form_input.h"
#include "toolkit/pointer_input.h"
#include "toolkit/timer.h"
#include "toolkit/uri_drop.h"

namespace toolkit {
class TSaveDialog;
}

namespace app {

// The save dialog of the list: its title and the name it proposes.
inline constexpr const char* kSaveListTitle = "Enregistrer la liste";
inline constexpr const char* kSavedListName = "liste.m3u8";

class FullScreenBar;
class KeysWindow;
class PictureMenu;
class PlaylistWindow;
class PlaybackCoordinator;
class PlayerFeatures;
class StreamControls;
class VolumeControl;

// The pointer and the fullscreen bar hide after the pointer rests this long over the picture in
// fullscreen.
inline constexpr unsigned kPointerRestMilliseconds = 2000;

class EverydayControls {
 public:
  EverydayControls(const WindowView& view, PlaybackCoordinator& playback, PlayerFeatures& features,
                   VolumeControl& volume, StreamControls& streams);
  ~EverydayControls();
  EverydayControls(const EverydayControls&) = delete;
  EverydayControls& operator=(const EverydayControls&) = delete;

  // Runs the action of a key press; false when the key is not the window's (it goes on to the
  // focused control).
  bool KeyPressed(const toolkit::TKeyPress& key);
  // Runs an action, as its key or its menu item does; false for a key the window leaves to the
  // focused control (Escape outside fullscreen).
  bool Run(KeyAction action);
  // Whether the action can do anything now (the menu shows it insensitive otherwise).
  bool CanRun(KeyAction action);
  // Whether what the action switches is on (the menu's check items): loop, mute, fullscreen, the
  // list window, repeat, shuffle, the subtitles shown.
  bool IsOn(KeyAction action);
  // What the seek keys do, by any number of seconds: from the position, kept within the file.
  void SeekBy(float seconds);

  // A drop: the files of a URI list (playlists read in their place) replace the list, or go at its end
  // with Ctrl held; anything else is refused with a message (an exception for the application's error
  // handling) and changes nothing.
  void Dropped(toolkit::TDropKind kind, const std::string& text);

  toolkit::TPointerInput& PictureInput() { return *picture_input_; }
  toolkit::TUriListDrop& DropTarget() { return *drop_target_; }
  toolkit::TTimer* PointerTimer() const { return pointer_timer_; }
  PictureMenu& Menu() { return *menu_; }
  KeysWindow& Keys() { return *keys_window_; }
  PlaylistWindow& Playlist() { return *playlist_window_; }
  // The bar of controls shown in fullscreen while the pointer moves.
  FullScreenBar& Bar() { return *bar_; }
  // The window's position or length texts changed (the fullscreen bar shows them too).
  void TimesChanged();
  // The dialog that asks where to save the list.
  toolkit::TSaveDialog& SaveDialog() const { return *save_dialog_; }

 private:
  void FullScreenChanged();
  void PointerMoved();
  void PointerRested();
  // Asks for a name and saves the list there as a playlist; a failure is said as an error.
  void SaveList();

  WindowView view_;
  PlaybackCoordinator& playback_;
  PlayerFeatures& features_;
  VolumeControl& volume_;
  StreamControls& streams_;
  toolkit::TTimer* pointer_timer_ = nullptr;     // owned by the window; runs only in fullscreen
  toolkit::TSaveDialog* save_dialog_ = nullptr;  // owned by the window
  std::unique_ptr<toolkit::TPointerInput> picture_input_;
  std::unique_ptr<toolkit::TUriListDrop> drop_target_;
  std::unique_ptr<PictureMenu> menu_;
  std::unique_ptr<KeysWindow> keys_window_;
  std::unique_ptr<PlaylistWindow> playlist_window_;
  std::unique_ptr<FullScreenBar> bar_;
};

}  // namespace app
