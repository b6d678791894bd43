// What the main window offers beyond its buttons: the keys of app/logic/key_bindings.h, fullscreen
// with the pointer hidden while it rests over the picture, the wheel over the picture, and files
// dropped from a file manager. Made once the window's components exist; the buttons' keys run the
// buttons' handlers, and files go through the playback coordinator.
#pragma once

#include <memory>
#include <string>

#include "app/logic/key_bindings.h"
#include "app/window/window_view.h"
#include "toolkit/form_input.h"
#include "toolkit/pointer_input.h"
#include "toolkit/timer.h"
#include "toolkit/uri_drop.h"

namespace app {

class PlaybackCoordinator;
class PlayerFeatures;
class VolumeControl;

// The pointer hides after resting this long over the picture in fullscreen.
inline constexpr unsigned kPointerRestMilliseconds = 2000;

class EverydayControls {
 public:
  EverydayControls(const WindowView& view, PlaybackCoordinator& playback, PlayerFeatures& features,
                   VolumeControl& volume);
  ~EverydayControls();
  EverydayControls(const EverydayControls&) = delete;
  EverydayControls& operator=(const EverydayControls&) = delete;

  // Runs the action of a key press; false when the key is not the window's (it goes on to the
  // focused control).
  bool KeyPressed(const toolkit::TKeyPress& key);
  bool Run(KeyAction action);
  // What the seek keys do, by any number of seconds: from the position, kept within the file.
  void SeekBy(float seconds);

  // A drop: the files of a URI list replace the list; anything else is refused with a message
  // (an exception for the application's error handling) and changes nothing.
  void Dropped(toolkit::TDropKind kind, const std::string& text);

  toolkit::TPointerInput& PictureInput() { return *picture_input_; }
  toolkit::TUriListDrop& DropTarget() { return *drop_target_; }
  toolkit::TTimer* PointerTimer() const { return pointer_timer_; }

 private:
  void FullScreenChanged();
  void PointerMoved();

  WindowView view_;
  PlaybackCoordinator& playback_;
  PlayerFeatures& features_;
  VolumeControl& volume_;
  toolkit::TTimer* pointer_timer_ = nullptr;  // owned by the window; runs only in fullscreen
  std::unique_ptr<toolkit::TPointerInput> picture_input_;
  std::unique_ptr<toolkit::TUriListDrop> drop_target_;
};

}  // namespace app
