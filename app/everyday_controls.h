// What the main window offers beyond its buttons: the keys of app/key_bindings.h, fullscreen with
// the pointer hidden while it rests over the picture, the volume scale with mute and the wheel, the
// list of files to play one after another, and files dropped from a file manager. Made once the
// window's components exist; all of it acts through the window's own handlers and its player view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/key_bindings.h"
#include "app/play_queue.h"
#include "toolkit/form_input.h"
#include "toolkit/pointer_input.h"
#include "toolkit/scale.h"
#include "toolkit/timer.h"
#include "toolkit/uri_drop.h"

namespace app {

class TForm1;
class PlayerFeatures;

// The volume steps of the keys and of one wheel step, and the scale's range: MPlayer's "volume"
// command takes 0 to 100 with the pulse and alsa outputs alike (more is cut to 100); only the
// start option reaches beyond, and the scale then stands at its end while its text tells the value.
inline constexpr int kVolumeStep = 5;
inline constexpr int kVolumeMax = 100;
// The pointer hides after resting this long over the picture in fullscreen.
inline constexpr unsigned kPointerRestMilliseconds = 2000;
// The text of the volume scale while the sound is off.
inline constexpr const char* kMutedText = "muet";

class EverydayControls {
 public:
  explicit EverydayControls(TForm1& form);
  ~EverydayControls();
  EverydayControls(const EverydayControls&) = delete;
  EverydayControls& operator=(const EverydayControls&) = delete;

  // Replaces the list and plays its first file at once, as a file chosen through "Ouvrir" is played.
  void PlayFiles(std::vector<std::string> files);
  // A file chosen through "Ouvrir": the list becomes that one file (the window plays it itself).
  void FileChosen(const std::string& file);
  // The player ended by itself (its media's end, or a failure): the next file of the list starts.
  void PlayerEndedByItself();
  // The player view reported a poll: the scale follows the volume the player answered.
  void PlayerReported();
  // Puts the player view's volume and mute on the scale (after they were set from outside).
  void ShowVolume();

  // Runs the action of a key press; false when the key is not the window's (it goes on to the
  // focused control).
  bool KeyPressed(const toolkit::TKeyPress& key);
  bool Run(KeyAction action);

  // Moves the volume by `delta` within the scale's range; it ends a mute, as MPlayer's command does.
  void ChangeVolume(int delta);
  void ToggleMute();

  // A drop: the files of a URI list replace the list; anything else is refused with a message
  // (an exception for the application's error handling) and changes nothing.
  void Dropped(toolkit::TDropKind kind, const std::string& text);

  toolkit::TScale* VolumeScale() const { return volume_scale_; }
  const PlayQueue& Queue() const { return queue_; }
  toolkit::TPointerInput& PictureInput() { return *picture_input_; }
  toolkit::TUriListDrop& DropTarget() { return *drop_target_; }
  toolkit::TTimer* PointerTimer() const { return pointer_timer_; }
  // Speed, loop, screenshots, the "what is playing" window and MPlayer's log (app/player_features.h).
  PlayerFeatures& Features() { return *features_; }

 private:
  void PlayFile(const std::string& file);
  void SeekBy(float seconds);
  void FullScreenChanged();
  void PointerMoved();

  TForm1& form_;
  PlayQueue queue_;
  toolkit::TScale* volume_scale_ = nullptr;   // owned by the window
  toolkit::TTimer* pointer_timer_ = nullptr;  // owned by the window; runs only in fullscreen
  std::unique_ptr<toolkit::TPointerInput> picture_input_;
  std::unique_ptr<toolkit::TUriListDrop> drop_target_;
  std::unique_ptr<PlayerFeatures> features_;
  bool showing_volume_ = false;  // the scale is moved by code, not by the user
  std::int32_t shown_volume_ = 0;
};

}  // namespace app
