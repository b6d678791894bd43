#include "app/window/volume_control.h"

#include <string>

#include "app/window/key_texts.h"

namespace app {

VolumeControl::VolumeControl(const WindowView& view) : player_(view.MPlayerControl1) {
  // In the free space of the top bar, between "-->" and "Play/Pause".
  scale_ = view.Form.Make<toolkit::TScale>();
  scale_->Name = "ScaleVolume";
  scale_->SetParent(&view.Panel1);
  scale_->SetBounds(244, 8, 104, 34);
  scale_->SetMax(kVolumeMax);
  scale_->SetStep(kVolumeStep);
  scale_->SetHint(VolumeTip());
  // A value set beyond the scale's end (a start volume) stands at the end with its own number.
  scale_->ValueText = [this](int) { return player_.Mute() ? std::string(kMutedText) : std::to_string(level_); };
  ShowVolume();
  scale_->OnChange = [this](toolkit::TObject*) {
    if (showing_volume_) return;
    level_ = scale_->Position();
    player_.SetVolume(level_);
    scale_->RefreshText();
  };
}

void VolumeControl::ShowVolume() {
  level_ = player_.Volume();
  Show();
}

void VolumeControl::Show() {
  showing_volume_ = true;
  scale_->SetPosition(CommandVolume(level_));
  showing_volume_ = false;
  scale_->RefreshText();
}

void VolumeControl::ChangeVolume(int delta) {
  FollowPlayer();
  level_ = SteppedVolume(level_, delta);
  const int given = CommandVolume(level_);
  // Either way the sound comes back: a new volume ends MPlayer's mute.
  if (given != player_.Volume())
    player_.SetVolume(given);
  else
    player_.SetMute(false);
  Show();
}

void VolumeControl::ToggleMute() {
  player_.SetMute(!player_.Mute());
  scale_->RefreshText();
}

bool VolumeControl::FollowPlayer() {
  if (AnswerRendersVolume(player_.Volume(), level_)) return false;
  level_ = player_.Volume();
  return true;
}

void VolumeControl::PlayerReported() {
  if (FollowPlayer()) Show();
}

void VolumeControl::RunStarting() {
  FollowPlayer();
  // No player runs here: the player view only stores both for the start. Setting the volume ends its
  // mute, as MPlayer's command would; a mute set before the start still holds for the new player.
  const bool muted = player_.Mute();
  player_.SetVolume(level_);
  player_.SetMute(muted);
}

int VolumeControl::Level() {
  FollowPlayer();
  return level_;
}

}  // namespace app
