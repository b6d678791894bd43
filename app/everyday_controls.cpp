/*
 * Runs the window's everyday controls: the volume scale, keys, fullscreen with a hiding pointer,
 * drops and the list of files. The constructor makes the window-owned scale and timer, the pointer
 * input, the drop target and the player features, and hooks the window's key and fullscreen
 * events; the destructor unhooks those two events. Key presses go through FindKeyAction to Run,
 * which calls either the window's own button handlers or the helpers here. The scale and the
 * player's volume are kept in step through ShowVolume, whose showing_volume_ flag stops OnChange
 * from writing a position back to the player.
 */
#include "app/everyday_controls.h"

#include <algorithm>

#include "app/dropped_files.h"
#include "app/main_form.h"
#include "app/player_features.h"

namespace app {

EverydayControls::EverydayControls(TForm1& form) : form_(form) {
  // The lambdas below capture this reference to the player view itself, not the window's pointer
  // to it.
  player::TMPlayerControl& player = *form_.MPlayerControl1;

  // In the free space of the top bar, between "-->" and "Play/Pause".
  volume_scale_ = form_.Make<toolkit::TScale>();
  volume_scale_->Name = "ScaleVolume";
  volume_scale_->SetParent(form_.Panel1);
  volume_scale_->SetBounds(244, 8, 104, 34);
  volume_scale_->SetMax(kVolumeMax);
  volume_scale_->SetStep(kVolumeStep);
  // The text ignores the scale's position and reads the player, so a start volume of 150 shows
  // "150" while the scale stands at 100.
  volume_scale_->ValueText = [&player](int) {
    return player.Mute() ? std::string(kMutedText) : std::to_string(player.Volume());
  };
  // Runs before OnChange is attached, so the first position set on the scale sends nothing to the
  // player.
  ShowVolume();
  volume_scale_->OnChange = [this, &player](toolkit::TObject*) {
    // Positions set by ShowVolume arrive here too; skipping them keeps a volume of 150, shown at
    // 100, from being cut to 100.
    if (showing_volume_) return;
    player.SetVolume(volume_scale_->Position());
    volume_scale_->RefreshText();
  };

  pointer_timer_ = form_.Make<toolkit::TTimer>();
  pointer_timer_->SetEnabled(false);
  pointer_timer_->SetInterval(kPointerRestMilliseconds);
  // One-shot: the timer stops itself before hiding the pointer. It uses picture_input_, made
  // below, which exists by then because the timer stays disabled until a fullscreen change.
  pointer_timer_->OnTimer = [this](toolkit::TObject*) {
    pointer_timer_->SetEnabled(false);
    picture_input_->SetPointerHidden(true);
  };

  picture_input_ = std::make_unique<toolkit::TPointerInput>(player);
  // One wheel step moves the volume by kVolumeStep, so two steps up add 10.
  picture_input_->OnWheel = [this](toolkit::TObject*, int steps) { ChangeVolume(steps * kVolumeStep); };
  picture_input_->OnDoubleClick = [this](toolkit::TObject*) { Run(KeyAction::ToggleFullScreen); };
  picture_input_->OnMotion = [this](toolkit::TObject*) { PointerMoved(); };

  drop_target_ = std::make_unique<toolkit::TUriListDrop>(form_);
  drop_target_->OnDrop = [this](toolkit::TObject*, toolkit::TDropKind kind, const std::string& text) {
    Dropped(kind, text);
  };

  features_ = std::make_unique<PlayerFeatures>(form_);

  // KeyPressed's result goes back to the window, so an unbound key goes on to the focused control.
  form_.OnKeyPress = [this](toolkit::TObject*, const toolkit::TKeyPress& key) { return KeyPressed(key); };
  form_.OnFullScreenChange = [this](toolkit::TObject*) { FullScreenChanged(); };
}

EverydayControls::~EverydayControls() {
  // Both handlers capture this; clearing them keeps the window from calling into a destroyed
  // object.
  form_.OnKeyPress = nullptr;
  form_.OnFullScreenChange = nullptr;
}

// ---- The list of files ----

void EverydayControls::PlayFile(const std::string& file) {
  // The steps of "Ouvrir" once a file is chosen.
  player::TMPlayerControl& player = *form_.MPlayerControl1;
  player.Stop();
  player.SetFilename(file);
  player.Play();
}

void EverydayControls::PlayFiles(std::vector<std::string> files) {
  // An empty list gives no current file, and nothing is played.
  queue_.Replace(std::move(files));
  if (auto first = queue_.Current()) PlayFile(*first);
}

// Only the list changes here; playing is left to the window.
void EverydayControls::FileChosen(const std::string& file) { queue_.Replace({file}); }

void EverydayControls::PlayerEndedByItself() {
  // At the list's end Next gives nothing and playback stays stopped.
  if (auto next = queue_.Next()) PlayFile(*next);
}

// ---- Keys ----

bool EverydayControls::KeyPressed(const toolkit::TKeyPress& key) {
  const std::optional<KeyAction> action = FindKeyAction(key.Key, key.Modifiers);
  return action && Run(*action);
}

bool EverydayControls::Run(KeyAction action) {
  player::TMPlayerControl& player = *form_.MPlayerControl1;
  switch (action) {
    // The window's button handlers are reused with their buttons as senders, so a key does exactly
    // what a click does.
    case KeyAction::PlayPause: form_.BtPlayClick(form_.BtPlay); break;
    case KeyAction::StepBack: form_.BtReculerClick(form_.BtReculer); break;
    case KeyAction::StepForward: form_.BtAvancerClick(form_.BtAvancer); break;
    case KeyAction::Back10: SeekBy(-10.0f); break;
    case KeyAction::Forward10: SeekBy(10.0f); break;
    case KeyAction::Back60: SeekBy(-60.0f); break;
    case KeyAction::Forward60: SeekBy(60.0f); break;
    case KeyAction::ToStart:
      if (player.IsRunning()) player.SetPosition(0.0f);
      break;
    case KeyAction::Open: form_.BtOuvrirClick(form_.BtOuvrir); break;
    case KeyAction::ToggleFullScreen: form_.SetFullScreen(!form_.FullScreen()); break;
    case KeyAction::LeaveFullScreen:
      // Outside fullscreen Escape is left to the focused control.
      if (!form_.FullScreen()) return false;
      form_.SetFullScreen(false);
      break;
    case KeyAction::VolumeDown: ChangeVolume(-kVolumeStep); break;
    case KeyAction::VolumeUp: ChangeVolume(kVolumeStep); break;
    case KeyAction::ToggleMute: ToggleMute(); break;
    case KeyAction::NextFile:
      if (auto next = queue_.Next()) PlayFile(*next);
      break;
    case KeyAction::PreviousFile:
      if (auto previous = queue_.Previous()) PlayFile(*previous);
      break;
    case KeyAction::Slower: features_->Slower(); break;
    case KeyAction::Faster: features_->Faster(); break;
    case KeyAction::NormalSpeed: features_->NormalSpeed(); break;
    case KeyAction::ToggleLoop: features_->ToggleLoop(); break;
    case KeyAction::Screenshot: features_->TakeScreenshot(); break;
    case KeyAction::MediaInfo: features_->OpenMediaInfo(); break;
    case KeyAction::PlayerLog: features_->OpenPlayerLog(); break;
    case KeyAction::Close: form_.Close(); break;
  }
  // Every action counts as handled, except LeaveFullScreen outside fullscreen.
  return true;
}

void EverydayControls::SeekBy(float seconds) {
  player::TMPlayerControl& player = *form_.MPlayerControl1;
  if (!player.IsRunning()) return;
  // Position 95 of 100 plus 10 gives 105, cut to 100 below.
  float target = player.Position() + seconds;
  // The setter clamps at 0; the end is clamped here, to the length once it is known.
  if (player.Duration() > 0.0f) target = std::min(target, player.Duration());
  player.SetPosition(target);
}

// ---- Volume ----

void EverydayControls::ShowVolume() {
  showing_volume_ = true;
  shown_volume_ = form_.MPlayerControl1->Volume();
  // A volume of 150 puts the scale at 100.
  volume_scale_->SetPosition(std::clamp(shown_volume_, 0, kVolumeMax));
  showing_volume_ = false;
  // Refreshed after the flag is cleared, so the text shows the volume or kMutedText.
  volume_scale_->RefreshText();
}

void EverydayControls::ChangeVolume(int delta) {
  player::TMPlayerControl& player = *form_.MPlayerControl1;
  // A start volume beyond the scale counts from the scale's end.
  const int from = std::clamp(player.Volume(), 0, kVolumeMax);
  const int to = std::clamp(from + delta, 0, kVolumeMax);
  // Either way the sound comes back: a new volume ends MPlayer's mute.
  if (to != player.Volume())
    player.SetVolume(to);
  else
    player.SetMute(false);
  ShowVolume();
}

void EverydayControls::ToggleMute() {
  form_.MPlayerControl1->SetMute(!form_.MPlayerControl1->Mute());
  volume_scale_->RefreshText();
}

void EverydayControls::PlayerReported() {
  // shown_volume_ keeps the unclamped volume, so a change made outside the scale, such as 150 to
  // 120, is shown once.
  if (form_.MPlayerControl1->Volume() != shown_volume_) ShowVolume();
}

// ---- Fullscreen ----

void EverydayControls::FullScreenChanged() {
  const bool full = form_.FullScreen();
  // In fullscreen both bars hide and the picture's panel loses its bevel; leaving restores them.
  form_.Panel1->SetVisible(!full);
  form_.Panel2->SetVisible(!full);
  form_.Panel3->SetBevel(!full);
  picture_input_->SetPointerHidden(false);
  // The pointer is shown at every change; the timer runs only while in fullscreen.
  pointer_timer_->SetEnabled(full);
}

void EverydayControls::PointerMoved() {
  if (!form_.FullScreen()) return;
  picture_input_->SetPointerHidden(false);
  // Restarted: the pointer hides once it has rested for the whole interval.
  pointer_timer_->SetEnabled(false);
  pointer_timer_->SetEnabled(true);
}

// ---- Drops ----

void EverydayControls::Dropped(toolkit::TDropKind kind, const std::string& text) {
  const DroppedFiles dropped = kind == toolkit::TDropKind::UriList ? FilesOfUriList(text) : FilesOfPlainText(text);
  // The exception is thrown before PlayFiles, so a refused drop leaves the list as it was.
  if (!dropped.Refusal.empty()) throw toolkit::Exception(dropped.Refusal);
  PlayFiles(dropped.Files);
}

}  // namespace app
