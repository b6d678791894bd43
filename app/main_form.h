// The main window: a bar of transport buttons at the top, the position and length labels with the
// position track bar at the bottom, and the player view in between. Its handlers turn button and
// track-bar actions into player-control calls and the control's events into display updates.
#pragma once

#include <memory>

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
using toolkit::TObject;

// The window caption while nothing plays.
inline constexpr const char* kProductCaption = "Vidmora - Quillmarsh - Juillet 2017";

class TForm1 : public toolkit::TForm {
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

  // Keys, fullscreen, volume scale, the list of files and drops (app/everyday_controls.h).
  EverydayControls& Everyday() { return *everyday_; }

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
  std::unique_ptr<EverydayControls> everyday_;
};

}  // namespace app
