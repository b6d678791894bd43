/*
 * Wires the main window's keys, pointer, drops and list saving to the player, the playback
 * coordinator and the feature objects. The constructor makes the helpers and hooks their
 * callbacks; keys, the wheel's double-click and the bar's buttons then end in Run. CanRun and IsOn
 * answer from the current state of the player, the queue and the streams. In fullscreen,
 * PointerMoved and PointerRested share the pointer timer and the bar: motion shows both and
 * restarts the timer, and rest hides them.
 */
#include "app/window/everyday_controls.h"

#include <gdk/gdk.h>

#include <algorithm>

#include "app/logic/dropped_files.h"
#include "app/logic/playlist_files.h"
#include "app/logic/speed_and_loop.h"
#include "app/storage/playlist_on_disk.h"
#include "app/window/fullscreen_bar.h"
#include "app/window/keys_window.h"
#include "app/window/picture_menu.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "app/window/playlist_window.h"
#include "app/window/stream_controls.h"
#include "app/window/volume_control.h"
#include "toolkit/open_dialog.h"

namespace app {

EverydayControls::EverydayControls(const WindowView& view, PlaybackCoordinator& playback, PlayerFeatures& features,
                                   VolumeControl& volume, StreamControls& streams)
    : view_(view), playback_(playback), features_(features), volume_(volume), streams_(streams) {
  // Made through the form, which owns it; left disabled until FullScreenChanged enables it in
  // fullscreen.
  pointer_timer_ = view_.Form.Make<toolkit::TTimer>();
  pointer_timer_->SetEnabled(false);
  pointer_timer_->SetInterval(kPointerRestMilliseconds);
  pointer_timer_->OnTimer = [this](toolkit::TObject*) { PointerRested(); };

  picture_input_ = std::make_unique<toolkit::TPointerInput>(view_.MPlayerControl1);
  // Each wheel step moves the volume by kVolumeStep: a step count of 3 changes it by 3 ×
  // kVolumeStep, and negative counts lower it.
  picture_input_->OnWheel = [this](toolkit::TObject*, int steps) { volume_.ChangeVolume(steps * kVolumeStep); };
  picture_input_->OnDoubleClick = [this](toolkit::TObject*) { Run(KeyAction::ToggleFullScreen); };
  picture_input_->OnMotion = [this](toolkit::TObject*) { PointerMoved(); };
  menu_ = std::make_unique<PictureMenu>(view_, *this, playback_, features_, streams_);
  keys_window_ = std::make_unique<KeysWindow>(view_.Form);
  playlist_window_ = std::make_unique<PlaylistWindow>(view_, playback_);
  // volume_.Scale() is dereferenced here, so the volume control must already have its scale when
  // this constructor runs.
  bar_ = std::make_unique<FullScreenBar>(view_.Form, view_.TrackBarVideo, view_.LbPos, view_.LbDuree, *volume_.Scale(),
                                         [this](KeyAction action) { Run(action); });
  // Back on the picture, the pointer rests anew before the bar hides.
  bar_->OnPointerLeft = [this] { PointerMoved(); };
  picture_input_->OnMenuButton = [this](toolkit::TObject*, unsigned button, unsigned time) {
    menu_->Show(button, time);
  };

  // A component without a widget until it is shown.
  save_dialog_ = view_.Form.Make<toolkit::TSaveDialog>();
  save_dialog_->Title = kSaveListTitle;
  save_dialog_->Filter = "Liste de lecture (m3u8)|*.m3u8;*.M3U8;*.m3u;*.M3U|Tous les fichiers|*";
  save_dialog_->FileName = kSavedListName;

  drop_target_ = std::make_unique<toolkit::TUriListDrop>(view_.Form);
  drop_target_->OnDrop = [this](toolkit::TObject*, toolkit::TDropKind kind, const std::string& text) {
    Dropped(kind, text);
  };

  view_.Form.OnKeyPress = [this](toolkit::TObject*, const toolkit::TKeyPress& key) { return KeyPressed(key); };
  view_.Form.OnFullScreenChange = [this](toolkit::TObject*) { FullScreenChanged(); };
}

EverydayControls::~EverydayControls() {
  // Both handlers capture this; they are cleared so that a key press or fullscreen change after
  // this object is gone finds no handler pointing at it.
  view_.Form.OnKeyPress = nullptr;
  view_.Form.OnFullScreenChange = nullptr;
}

// ---- Keys ----

bool EverydayControls::KeyPressed(const toolkit::TKeyPress& key) {
  const std::optional<KeyAction> action = FindKeyAction(key.Key, key.Modifiers);
  return action && Run(*action);
}

// Every case returns true except LeaveFullScreen outside fullscreen, so a key counts as handled
// even when its call does nothing, such as a seek with no player running.
bool EverydayControls::Run(KeyAction action) {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  switch (action) {
    case KeyAction::PlayPause: view_.Transport.PlayPause(); break;
    case KeyAction::StepBack: view_.Transport.StepBack(); break;
    case KeyAction::StepForward: view_.Transport.StepForward(); break;
    case KeyAction::Open: view_.Transport.OpenFile(); break;
    case KeyAction::SaveList: SaveList(); break;
    case KeyAction::Back10: SeekBy(-10.0f); break;
    case KeyAction::Forward10: SeekBy(10.0f); break;
    case KeyAction::Back60: SeekBy(-60.0f); break;
    case KeyAction::Forward60: SeekBy(60.0f); break;
    case KeyAction::ToStart:
      // Only a running player is moved, here to the start of the current file.
      if (player.IsRunning()) player.SetPosition(0.0f);
      break;
    case KeyAction::ToggleFullScreen: view_.Form.SetFullScreen(!view_.Form.FullScreen()); break;
    case KeyAction::LeaveFullScreen:
      // Outside fullscreen Escape is left to the focused control.
      if (!view_.Form.FullScreen()) return false;
      view_.Form.SetFullScreen(false);
      break;
    case KeyAction::VolumeDown: volume_.ChangeVolume(-kVolumeStep); break;
    case KeyAction::VolumeUp: volume_.ChangeVolume(kVolumeStep); break;
    case KeyAction::ToggleMute: volume_.ToggleMute(); break;
    case KeyAction::NextFile: playback_.PlayNext(); break;
    case KeyAction::PreviousFile: playback_.PlayPrevious(); break;
    case KeyAction::Slower: features_.Slower(); break;
    case KeyAction::Faster: features_.Faster(); break;
    case KeyAction::NormalSpeed: features_.NormalSpeed(); break;
    case KeyAction::ToggleLoop: features_.ToggleLoop(); break;
    // Repeat and shuffle are read back from the queue's order and set to the opposite, so the
    // queue stays the one place IsOn reads them from.
    case KeyAction::ToggleRepeat: playback_.SetRepeat(!playback_.Queue().Order().Repeat()); break;
    case KeyAction::ToggleShuffle: playback_.SetShuffle(!playback_.Queue().Order().Shuffle()); break;
    case KeyAction::FrameStep:
      streams_.StepFrame();
      features_.ShowModes();
      break;
    case KeyAction::NextAudioTrack: streams_.NextAudioTrack(); break;
    case KeyAction::NextSubtitles: streams_.NextSubtitles(); break;
    case KeyAction::PreviousSubtitles: streams_.PreviousSubtitles(); break;
    case KeyAction::ToggleSubtitles: streams_.ToggleSubtitles(); break;
    case KeyAction::SubtitleDelayDown: streams_.ShiftSubtitleDelay(-kSubtitleDelayStep); break;
    case KeyAction::SubtitleDelayUp: streams_.ShiftSubtitleDelay(kSubtitleDelayStep); break;
    case KeyAction::PreviousChapter: streams_.PreviousChapter(); break;
    case KeyAction::NextChapter: streams_.NextChapter(); break;
    case KeyAction::Screenshot: features_.TakeScreenshot(); break;
    case KeyAction::MediaInfo: features_.OpenMediaInfo(); break;
    case KeyAction::PlayerLog: features_.OpenPlayerLog(); break;
    case KeyAction::PlayList: playlist_window_->Toggle(); break;
    case KeyAction::ShowKeys: keys_window_->Open(); break;
    case KeyAction::ShowMenu: menu_->Show(0, 0); break;
    case KeyAction::Close: view_.Form.Close(); break;
  }
  return true;
}

// Mirrors Run: actions needing a running player are off without one, file navigation follows the
// queue, and stream actions follow what streams_ reports. Actions not listed, such as Open or the
// volume keys, are always possible.
bool EverydayControls::CanRun(KeyAction action) {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  const PlayQueue& queue = playback_.Queue();
  switch (action) {
    // After a file, Play starts it again; a list shown but not played yet, its current file; before
    // any, it does nothing.
    case KeyAction::PlayPause: return player.IsRunning() || !player.Filename().empty() || queue.Size() > 0;
    case KeyAction::StepBack:
    case KeyAction::StepForward:
    case KeyAction::Back10:
    case KeyAction::Forward10:
    case KeyAction::Back60:
    case KeyAction::Forward60:
    case KeyAction::ToStart:
    case KeyAction::Slower:
    case KeyAction::Faster:
    case KeyAction::NormalSpeed:
    case KeyAction::ToggleLoop:
    case KeyAction::Screenshot: return player.IsRunning();
    case KeyAction::NextFile: return queue.HasNext();
    case KeyAction::PreviousFile: return queue.HasPrevious();
    case KeyAction::SaveList: return queue.Size() > 0;
    case KeyAction::FrameStep: return streams_.HasPicture();
    case KeyAction::NextAudioTrack: return streams_.CanChooseAudio();
    case KeyAction::NextSubtitles:
    case KeyAction::PreviousSubtitles:
    case KeyAction::ToggleSubtitles:
    case KeyAction::SubtitleDelayDown:
    case KeyAction::SubtitleDelayUp: return streams_.HasSubtitles();
    case KeyAction::PreviousChapter:
    case KeyAction::NextChapter: return streams_.HasChapters();
    case KeyAction::LeaveFullScreen: return view_.Form.FullScreen();
    default: return true;
  }
}

bool EverydayControls::IsOn(KeyAction action) {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  switch (action) {
    // Loop shows as on only while a player runs and LoopIsOn accepts its loop value.
    case KeyAction::ToggleLoop: return player.IsRunning() && LoopIsOn(player.Loop());
    case KeyAction::ToggleMute: return player.Mute();
    case KeyAction::ToggleFullScreen: return view_.Form.FullScreen();
    case KeyAction::PlayList: return playlist_window_->IsOpen();
    case KeyAction::ToggleRepeat: return playback_.Queue().Order().Repeat();
    case KeyAction::ToggleShuffle: return playback_.Queue().Order().Shuffle();
    case KeyAction::ToggleSubtitles: return streams_.HasSubtitles() && streams_.SubtitlesVisible();
    default: return false;
  }
}

void EverydayControls::SeekBy(float seconds) {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  if (!player.IsRunning()) return;
  // Position 50 s in a 55 s file: +10 gives 60, clamped to 55; −60 gives −10, which the setter
  // clamps to 0. While the duration is still 0, nothing caps the target.
  float target = player.Position() + seconds;
  // The setter clamps at 0; the end is clamped here, to the length once it is known.
  if (player.Duration() > 0.0f) target = std::min(target, player.Duration());
  player.SetPosition(target);
}

// ---- Fullscreen ----

void EverydayControls::FullScreenChanged() {
  const bool full = view_.Form.FullScreen();
  // The panels hide in fullscreen; the pointer is shown again in both directions, and the timer
  // runs only while in fullscreen.
  view_.Panel1.SetVisible(!full);
  view_.Panel2.SetVisible(!full);
  view_.Panel3.SetBevel(!full);
  picture_input_->SetPointerHidden(false);
  pointer_timer_->SetEnabled(full);
  // Entering fullscreen leaves the bar hidden until PointerMoved shows it.
  if (!full) bar_->Hide();
}

void EverydayControls::PointerMoved() {
  // Outside fullscreen the timer is off and the bar is hidden, so motion has nothing to do.
  if (!view_.Form.FullScreen()) return;
  picture_input_->SetPointerHidden(false);
  bar_->Show();
  // Restarted: the pointer hides once it has rested for the whole interval.
  pointer_timer_->SetEnabled(false);
  pointer_timer_->SetEnabled(true);
}

void EverydayControls::PointerRested() {
  // While the menu is open the timer keeps running, to look again once it may have closed.
  if (menu_->Menu().IsOpen()) return;
  // Stopped once the menu check passes, so the hiding happens once per rest; the next motion
  // starts the timer again.
  pointer_timer_->SetEnabled(false);
  // Over the bar, the bar stays; leaving it restarts the timer.
  if (bar_->PointerInside()) return;
  picture_input_->SetPointerHidden(true);
  bar_->Hide();
}

void EverydayControls::TimesChanged() { bar_->TimesChanged(); }

// ---- Drops ----

void EverydayControls::Dropped(toolkit::TDropKind kind, const std::string& text) {
  // A URI list and plain text are parsed differently; a non-empty Refusal throws before the queue
  // is touched, so a refused drop changes nothing.
  const DroppedFiles dropped = kind == toolkit::TDropKind::UriList ? FilesOfUriList(text) : FilesOfPlainText(text);
  if (!dropped.Refusal.empty()) throw toolkit::Exception(dropped.Refusal);
  // With Ctrl held the files go at the end of the list, as --enqueue sends them.
  if (drop_target_->Modifiers() & GDK_CONTROL_MASK)
    playback_.Enqueue(dropped.Files);
  else
    playback_.PlayFiles(dropped.Files);
}

// ---- The list saved ----

void EverydayControls::SaveList() {
  // Nothing is saved from an empty queue, matching what CanRun answers for SaveList.
  if (playback_.Queue().Size() == 0) return;
  // A cancelled dialog returns false and nothing is written.
  if (!save_dialog_->Execute()) return;
  std::string path = save_dialog_->FileName;
  // A name typed without its ending gets the one the file is written in.
  if (!PlaylistFormatOf(path)) path += ".m3u8";
  const std::string problem = SavePlaylist(path, playback_.ListEntries());
  // The throw skips the assignment below, so after a failure the dialog still proposes its
  // previous name.
  if (!problem.empty()) throw toolkit::Exception("La liste n'a pas pu être enregistrée : " + problem);
  // The name actually written, with any ".m3u8" added, is proposed the next time.
  save_dialog_->FileName = path;
}

}  // namespace app
