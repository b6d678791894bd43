// The volume scale in the top bar with mute, and the keys' and the wheel's steps. The window counts
// the volume itself (app/logic/volume_steps.h): the scale shows the value set, steps count from it,
// and MPlayer is given what it can take of it.
#pragma once

#include <cstdint>

#include "app/logic/volume_steps.h"
#include "app/window/window_view.h"
#include "toolkit/scale.h"

namespace app {

// The text of the volume scale while the sound is off.
inline constexpr const char* kMutedText = "muet";

class VolumeControl {
 public:
  explicit VolumeControl(const WindowView& view);
  VolumeControl(const VolumeControl&) = delete;
  VolumeControl& operator=(const VolumeControl&) = delete;

  // Moves the volume by `delta` from the value set; it ends a mute, as MPlayer's command does.
  void ChangeVolume(int delta);
  void ToggleMute();
  // Takes the player view's volume as the value set, and shows it and the mute on the scale (after
  // they were set from outside).
  void ShowVolume();
  // The player view reported a poll: an answer of MPlayer's that is not its rendering of the value set
  // replaces it.
  void PlayerReported();
  // A new player is about to start: it starts with the value set, which its start option takes whole.
  void RunStarting();
  // The volume the window counts: the value last set, by the user or the program.
  int Level();

  toolkit::TScale* Scale() const { return scale_; }

 private:
  // Takes a volume the player view got from elsewhere as the value set; true when it did.
  bool FollowPlayer();
  void Show();

  player::TMPlayerControl& player_;
  toolkit::TScale* scale_ = nullptr;  // owned by the window
  bool showing_volume_ = false;       // the scale is moved by code, not by the user
  std::int32_t level_ = 0;
};

}  // namespace app
