// The volume scale in the top bar with mute, the keys' and the wheel's steps, and the scale
// following the volume the player answers.
#pragma once

#include <cstdint>

#include "app/window/window_view.h"
#include "toolkit/scale.h"

namespace app {

// The volume steps of the keys and of one wheel step, and the scale's range: MPlayer's "volume"
// command takes 0 to 100 with the pulse and alsa outputs alike (more is cut to 100); only the
// start option reaches beyond, and the scale then stands at its end while its text tells the value.
inline constexpr int kVolumeStep = 5;
inline constexpr int kVolumeMax = 100;
// The text of the volume scale while the sound is off.
inline constexpr const char* kMutedText = "muet";

class VolumeControl {
 public:
  explicit VolumeControl(const WindowView& view);
  VolumeControl(const VolumeControl&) = delete;
  VolumeControl& operator=(const VolumeControl&) = delete;

  // Moves the volume by `delta` within the scale's range; it ends a mute, as MPlayer's command does.
  void ChangeVolume(int delta);
  void ToggleMute();
  // Puts the player view's volume and mute on the scale (after they were set from outside).
  void ShowVolume();
  // The player view reported a poll: the scale follows the volume the player answered.
  void PlayerReported();

  toolkit::TScale* Scale() const { return scale_; }

 private:
  player::TMPlayerControl& player_;
  toolkit::TScale* scale_ = nullptr;  // owned by the window
  bool showing_volume_ = false;       // the scale is moved by code, not by the user
  std::int32_t shown_volume_ = 0;
};

}  // namespace app
