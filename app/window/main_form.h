// The main window: a bar of transport buttons at the top, the position and length labels with the
// position track bar at the bottom, and the player view in between. Its handlers turn button and
// track-bar actions into player-control calls; what a run shows in the window (title, length,
// position) is its part of the playback coordinator's order. FormCreate makes the window's parts:
// the features reached by keys, the volume scale, the coordinator and the everyday controls.
#pragma once

#include <memory>

#include "app/window/cover_loader.h"
#include "app/window/window_view.h"
#include "player/mplayer_control.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/message_bar.h"
#include "toolkit/open_dialog.h"
#include "toolkit/panel.h"
#include "toolkit/track_bar.h"

namespace app {

class EverydayControls;
class PlaybackCoordinator;
class PlayerFeatures;
class StreamControls;
class VolumeControl;
using toolkit::TObject;

// The window caption while nothing plays.
inline constexpr const char* kProductCaption = "Vidmora - Quillmarsh - Juillet 2017";

class TForm1 : public toolkit::TForm, public PlaybackDisplay, public TransportActions {
 public:
  // Builds the window and its components; OnCreate (FormCreate) runs when the application has
  // created the form (TApplication::CreateForm).
  explicit TForm1(toolkit::TComponent* owner);
  ~TForm1() override;

  // The window's components, owned by the window.
  toolkit::TButton* BtOuvrir = nullptr;
  toolkit::TButton* BtReculer = nullptr;
  toolkit::TButton* BtAvancer = nullptr;
  toolkit::TButton* BtPlay = nullptr;
  toolkit::TButton* BtPosition = nullptr;
  toolkit::TLabel* LbPos = nullptr;
  toolkit::TLabel* LbDuree = nullptr;
  player::TMPlayerControl* MPlayerControl1 = nullptr;
  toolkit::TOpenDialog* OpenDialog1 = nullptr;
  toolkit::TPanel* Panel1 = nullptr;
  toolkit::TPanel* Panel2 = nullptr;
  toolkit::TPanel* Panel3 = nullptr;
  toolkit::TTrackBar* TrackBarVideo = nullptr;
  // Above the player view, shown only when a file could not be played or playback broke off.
  toolkit::TMessageBar* FailureBar = nullptr;

  void BtOuvrirClick(TObject* Sender);
  void BtReculerClick(TObject* Sender);
  void BtAvancerClick(TObject* Sender);
  void BtPlayClick(TObject* Sender);
  void BtPositionClick(TObject* Sender);
  void FormCreate(TObject* Sender);
  void MPlayerControl1Play(TObject* Sender);
  void MPlayerControl1Playing(TObject* Sender, float APosition);
  void MPlayerControl1Stop(TObject* Sender);
  void TrackBarVideoChange(TObject* Sender);

  // The window's parts, made by FormCreate: what starts files and hears the player view's events
  // (app/window/playback_coordinator.h), keys, fullscreen and drops, the volume scale, and speed,
  // loop, screenshots and the two text windows.
  PlaybackCoordinator& Playback() { return *playback_; }
  EverydayControls& Everyday() { return *everyday_; }
  VolumeControl& Volume() { return *volume_; }
  PlayerFeatures& Features() { return *features_; }
  StreamControls& Streams() { return *streams_; }
  // The components the parts work on.
  WindowView View();

  // What a run shows in the window, told by the playback coordinator.
  void ShowPlaybackStarted() override;
  void ShowPosition(float position) override;
  void ShowPlaybackStopped() override;
  // The transport buttons' handlers, for the keys.
  void OpenFile() override { BtOuvrirClick(BtOuvrir); }
  void StepBack() override { BtReculerClick(BtReculer); }
  void StepForward() override { BtAvancerClick(BtAvancer); }
  void PlayPause() override { BtPlayClick(BtPlay); }

 protected:
  void OnDestroying() override;

 private:
  void BuildComponents();
  void AttachTrackBarChange();
  // Keeps the track bar's change handler off while the window itself moves the thumb or sets the
  // range, so that only the user's moves seek; attached again on every way out.
  class TrackBarChangeDetached {
   public:
    explicit TrackBarChangeDetached(TForm1& form);
    ~TrackBarChangeDetached();
    TrackBarChangeDetached(const TrackBarChangeDetached&) = delete;
    TrackBarChangeDetached& operator=(const TrackBarChangeDetached&) = delete;

   private:
    TForm1& form_;
  };

  // Between OnPlay and OnStop: positions are shown only for a playback the window has announced.
  bool showing_playback_ = false;
  // Made in this order, let go in the reverse one (the everyday controls before the components).
  std::unique_ptr<VolumeControl> volume_;
  std::unique_ptr<PlayerFeatures> features_;
  std::unique_ptr<StreamControls> streams_;
  std::unique_ptr<PlaybackCoordinator> playback_;
  std::unique_ptr<EverydayControls> everyday_;
  // The cover of the sound file that plays, read in the background; gone first, and with it a load that
  // had yet to answer.
  CoverLoader cover_;
};

}  // namespace app
