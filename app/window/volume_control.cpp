#include "app/window/volume_control.h"

#include <algorithm>
#include <string>

namespace app {

VolumeControl::VolumeControl(const WindowView& view) : player_(view.MPlayerControl1) {
  // In the free space of the top bar, between "-->" and "Play/Pause".
  scale_ = view.Form.Make<toolkit::TScale>();
  scale_->Name = "ScaleVolume";
  scale_->SetParent(&view.Panel1);
  scale_->SetBounds(244, 8, 104, 34);
  scale_->SetMax(kVolumeMax);
  scale_->SetStep(kVolumeStep);
  scale_->ValueText = [this](int) {
    return player_.Mute() ? std::string(kMutedText) : std::to_string(player_.Volume());
  };
  ShowVolume();
  scale_->OnChange = [this](toolkit::TObject*) {
    if (showing_volume_) return;
    player_.SetVolume(scale_->Position());
    scale_->RefreshText();
  };
}

void VolumeControl::ShowVolume() {
  showing_volume_ = true;
  shown_volume_ = player_.Volume();
  scale_->SetPosition(std::clamp(shown_volume_, 0, kVolumeMax));
  showing_volume_ = false;
  scale_->RefreshText();
}

void VolumeControl::ChangeVolume(int delta) {
  // A start volume beyond the scale counts from the scale's end.
  const int from = std::clamp(player_.Volume(), 0, kVolumeMax);
  const int to = std::clamp(from + delta, 0, kVolumeMax);
  // Either way the sound comes back: a new volume ends MPlayer's mute.
  if (to != player_.Volume())
    player_.SetVolume(to);
  else
    player_.SetMute(false);
  ShowVolume();
}

void VolumeControl::ToggleMute() {
  player_.SetMute(!player_.Mute());
  scale_->RefreshText();
}

void VolumeControl::PlayerReported() {
  if (player_.Volume() != shown_volume_) ShowVolume();
}

}  // namespace app
