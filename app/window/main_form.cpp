#include "app/window/main_form.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "app/logic/display_text.h"
#include "app/logic/sound_only_caption.h"
#include "app/logic/time_text.h"
#include "app/window/everyday_controls.h"
#include "app/window/key_texts.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "app/window/stream_controls.h"
#include "app/window/volume_control.h"
#include "app/window/window_look.h"

namespace app {

namespace {

// The open dialog's entries: each extension upper case first, then lower case.
constexpr const char* kVideoPatterns =
    "*.AVI;*.avi;*.WMV;*.wmv;*.MOV;*.mov;*.MKV;*.mkv;*.MP4;*.mp4;*.MPG;*.mpg;*.MPEG;*.mpeg;*.VOB;*.vob;"
    "*.FLV;*.flv;*.WEBM;*.webm";
constexpr const char* kAudioPatterns =
    "*.MP3;*.mp3;*.AAC;*.aac;*.WAV;*.wav;*.WMA;*.wma;*.CDA;*.cda;*.FLAC;*.flac;*.M4A;*.m4a;*.MID;*.mid;"
    "*.MKA;*.mka;*.OGG;*.ogg;*.APE;*.ape";
// Playlists, read into the list in their place.
constexpr const char* kPlaylistPatterns = "*.M3U;*.m3u;*.M3U8;*.m3u8;*.PLS;*.pls";

// Puts a control on its parent at its place in the window's layout.
void Place(toolkit::TControl& control, toolkit::TWinControl& parent, int left, int top, int width, int height,
           toolkit::TAlign align = toolkit::TAlign::alNone) {
  control.SetParent(&parent);
  control.SetBounds(left, top, width, height);
  control.SetAlign(align);
}

}  // namespace

TForm1::TForm1(toolkit::TComponent* owner) : TForm(owner) {
  // The components are built as a stored layout would be loaded: inside the loading state, so that
  // the initial bounds of each class give way to the ones set here and the control's stored
  // properties go through its setters the way loading assigns them.
  BeginLoading();
  BuildComponents();
  Loaded();
}

TForm1::~TForm1() {
  // The components go while the window is still a TForm1: the player view stops a running player on
  // its way out and raises OnStop, which the playback coordinator still hears (it and the parts it
  // calls go after the components, with this object's members).
  Destroying();
  DestroyComponents();
}

void TForm1::OnDestroying() {
  // The everyday controls hook into the player view's and the window's widgets: they go first.
  everyday_.reset();
}

WindowView TForm1::View() {
  return WindowView{*this,    *MPlayerControl1, *Panel1,      *Panel2,     *LbPos, *TrackBarVideo,
                    *LbDuree, *Panel3,          *OpenDialog1, *FailureBar, *this};
}

void TForm1::BuildComponents() {
  using toolkit::TAlign;
  Name = "Form1";
  SetBounds(360, 119, 600, 300);
  SetCaption("Form1");
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  ApplyWindowLook(*this);

  // Made parents first, so that at destruction (newest first) every child goes before its parent
  // and the player view stops its player while its video window still exists.
  Panel1 = Make<toolkit::TPanel>();
  Panel1->Name = "Panel1";
  Place(*Panel1, *this, 0, 0, 600, 50, TAlign::alTop);

  auto button = [this](toolkit::TButton*& field, const char* name, int left, const char* caption,
                       void (TForm1::*handler)(TObject*)) {
    field = Make<toolkit::TButton>();
    field->Name = name;
    Place(*field, *Panel1, left, 12, 75, 25);
    field->SetCaption(caption);
    field->OnClick = [this, handler](TObject* Sender) { (this->*handler)(Sender); };
  };
  button(BtOuvrir, "BtOuvrir", 4, "Ouvrir", &TForm1::BtOuvrirClick);
  button(BtReculer, "BtReculer", 84, "<--", &TForm1::BtReculerClick);
  button(BtAvancer, "BtAvancer", 164, "-->", &TForm1::BtAvancerClick);
  button(BtPlay, "BtPlay", 352, "Play/Pause", &TForm1::BtPlayClick);
  button(BtPosition, "BtPosition", 432, "00:01:00,000", &TForm1::BtPositionClick);

  Panel2 = Make<toolkit::TPanel>();
  Panel2->Name = "Panel2";
  Place(*Panel2, *this, 0, 250, 600, 50, TAlign::alBottom);

  // Sized to their text: AutoSize (the default) adjusts the width once the caption is set, the left
  // label keeping its left edge and the right one its right edge.
  LbPos = Make<toolkit::TLabel>();
  LbPos->Name = "LbPos";
  LbPos->ParentColor = false;
  Place(*LbPos, *Panel2, 1, 1, 37, 48, TAlign::alLeft);
  LbPos->SetCaption("LbPos");

  LbDuree = Make<toolkit::TLabel>();
  LbDuree->Name = "LbDuree";
  LbDuree->ParentColor = false;
  Place(*LbDuree, *Panel2, 548, 1, 51, 48, TAlign::alRight);
  LbDuree->SetCaption("LbDuree");

  // Min 0, Max 10 and Position 0 are the track bar's own defaults. It widens with the window, its
  // left end staying put and its right end keeping its distance to the window's right edge, so that
  // a pixel stands for less time in a wider window.
  TrackBarVideo = Make<toolkit::TTrackBar>();
  TrackBarVideo->Name = "TrackBarVideo";
  Place(*TrackBarVideo, *Panel2, 76, 8, 448, 40);
  TrackBarVideo->SetAnchors({toolkit::TAnchorKind::akLeft, toolkit::TAnchorKind::akTop, toolkit::TAnchorKind::akRight});
  // A click goes to the moment under the pointer, as on any seek bar, not a page (a second) onwards.
  TrackBarVideo->SetJumpsOnClick(true);
  AttachTrackBarChange();

  Panel3 = Make<toolkit::TPanel>();
  Panel3->Name = "Panel3";
  Place(*Panel3, *this, 0, 50, 600, 200, TAlign::alClient);

  MPlayerControl1 = Make<player::TMPlayerControl>();
  MPlayerControl1->Name = "MPlayerControl1";
  Place(*MPlayerControl1, *Panel3, 1, 1, 598, 198, TAlign::alClient);
  MPlayerControl1->SetLoop(0);
  MPlayerControl1->SetVolume(0);

  OpenDialog1 = Make<toolkit::TOpenDialog>();
  OpenDialog1->Name = "OpenDialog1";

  FailureBar = Make<toolkit::TMessageBar>();
  FailureBar->Name = "FailureBar";
  Place(*FailureBar, *Panel3, 1, 1, 598, 40, TAlign::alTop);
}

void TForm1::AttachTrackBarChange() {
  TrackBarVideo->OnChange = [this](TObject* Sender) { TrackBarVideoChange(Sender); };
}

TForm1::TrackBarChangeDetached::TrackBarChangeDetached(TForm1& form) : form_(form) {
  form_.TrackBarVideo->OnChange = nullptr;
}

TForm1::TrackBarChangeDetached::~TrackBarChangeDetached() { form_.AttachTrackBarChange(); }

void TForm1::FormCreate(TObject* /*Sender*/) {
  SetCaption(kProductCaption);
  MPlayerControl1->SetVolume(150);
  // MPlayer would keep the X server's screen saver suspended for as long as its video window exists,
  // paused too: the screen is kept awake while a picture plays, and only then, by IdleInhibitor.
  MPlayerControl1->SetStartArguments("-vo x11 -zoom -fs -nostop-xscreensaver");
  // Both kinds together, and any file (a film under another extension), after the two kinds.
  OpenDialog1->Filter = std::string("Vidéo|") + kVideoPatterns + "|Audio|" + kAudioPatterns + "|Tous les médias|" +
                        kVideoPatterns + ";" + kAudioPatterns + ";" + kPlaylistPatterns + "|Tous les fichiers|*";
  // What each transport button does, and its key; the captions stay as they are.
  BtOuvrir->SetHint(ActionTip(KeyAction::Open));
  BtReculer->SetHint(ActionTip(KeyAction::StepBack));
  BtAvancer->SetHint(ActionTip(KeyAction::StepForward));
  BtPlay->SetHint(ActionTip(KeyAction::PlayPause));
  BtPosition->SetHint("Pause, puis aller à cet instant");
  const WindowView view = View();
  volume_ = std::make_unique<VolumeControl>(view);
  features_ = std::make_unique<PlayerFeatures>(view);
  streams_ = std::make_unique<StreamControls>(view, *features_->NoticeBar());
  features_->SetStreamDetails([this] { return streams_ ? streams_->DetailsText() : std::string(); });
  playback_ = std::make_unique<PlaybackCoordinator>(view, *this, *features_, *volume_, *streams_);
  everyday_ = std::make_unique<EverydayControls>(view, *playback_, *features_, *volume_, *streams_);
}

void TForm1::BtOuvrirClick(TObject* /*Sender*/) {
  if (!OpenDialog1->Execute()) return;
  // The coordinator stops a running player, sets the file name and plays it.
  if (playback_) playback_->PlayChosen(OpenDialog1->FileName);
}

void TForm1::BtReculerClick(TObject* /*Sender*/) {
  if (!MPlayerControl1->IsRunning()) return;
  // The setter clamps a target at or below 0 to 0.
  MPlayerControl1->SetPosition(MPlayerControl1->Position() - 1.0f);
}

void TForm1::BtAvancerClick(TObject* /*Sender*/) {
  if (!MPlayerControl1->IsRunning()) return;
  // The setter stores each target at once, so quick presses add up before the player answers.
  MPlayerControl1->SetPosition(MPlayerControl1->Position() + 1.0f);
}

void TForm1::BtPlayClick(TObject* /*Sender*/) {
  if (!MPlayerControl1->IsRunning()) {
    // After the file ended by itself or its player died, Play starts that file again from its
    // beginning; before any file, it does nothing.
    if (playback_) playback_->PlayAgain();
    return;
  }
  MPlayerControl1->SetPaused(!MPlayerControl1->Paused());
  if (features_) features_->ShowModes();
}

void TForm1::BtPositionClick(TObject* /*Sender*/) {
  // Written as "not greater than" so that a NaN length is refused too.
  if (!(MPlayerControl1->Duration() > 0.0f)) return;
  MPlayerControl1->SetPaused(true);
  if (features_) features_->ShowModes();
  // An unreadable caption throws here: the player stays paused and no seek goes out.
  const std::uint32_t seconds = CaptionSeekSeconds(BtPosition->Caption());
  MPlayerControl1->SetPosition(static_cast<float>(seconds));
}

void TForm1::MPlayerControl1Play(TObject* /*Sender*/) {
  showing_playback_ = true;
  // The name as GLib displays it: a title takes UTF-8 only.
  SetCaption(DisplayedFileName(MPlayerControl1->Filename()));
  {
    // A lower maximum clamps the thumb, and the track bar reports that as a change: attached, the
    // change handler would seek the new file to the end of its range. A range set here never seeks.
    const TrackBarChangeDetached detached(*this);
    TrackBarVideo->SetMax(WholeSeconds(MPlayerControl1->Duration()));
  }
  LbDuree->SetCaption(FormatTime(MPlayerControl1->Duration()));
  // MPlayer draws nothing for a file without pictures (and a cover embedded in a sound file once only):
  // the view says what plays instead, under the file's cover once it is read. (A start line taken early
  // from a file's text can come before MPlayer names a video: its own start raises this again.)
  if (!MPlayerControl1->HasVideo()) {
    std::string caption = SoundOnlyCaption(MPlayerControl1->ClipInfo(), MPlayerControl1->Filename());
    if (caption != MPlayerControl1->ViewCaption()) {
      MPlayerControl1->ShowViewCaption(caption);
      cover_.Load(MPlayerControl1->Filename(), [this, caption](player::ViewPicture picture) {
        // Another file, or none, may have come since the load began: its caption is another one.
        if (showing_playback_ && MPlayerControl1->ViewCaption() == caption)
          MPlayerControl1->ShowViewCaption(caption, std::move(picture));
      });
    }
  } else {
    cover_.Cancel();
    if (!MPlayerControl1->ViewCaption().empty()) MPlayerControl1->ShowViewCaption({});
  }
  if (everyday_) everyday_->TimesChanged();
}

void TForm1::MPlayerControl1Playing(TObject* /*Sender*/, float APosition) {
  // MPlayer reports the length before it knows whether it can play the file (sound alone without a
  // sound output ends right after): a poll in between must not show a position for a file that never
  // plays.
  if (!showing_playback_) return;
  if (!(MPlayerControl1->Duration() > 0.0f)) return;
  // MPlayer can report a position past the length it announced (at the end of a file, after a seek
  // near it); the window never shows more than the length it shows.
  const float shown = std::min(APosition, MPlayerControl1->Duration());
  // The track bar reports changes made by code too; attached, moving the thumb here would seek the
  // player back to the truncated second.
  const TrackBarChangeDetached detached(*this);
  TrackBarVideo->SetPosition(WholeSeconds(shown));
  LbPos->SetCaption(FormatTime(shown));
  if (everyday_) everyday_->TimesChanged();
}

void TForm1::MPlayerControl1Stop(TObject* /*Sender*/) {
  showing_playback_ = false;
  cover_.Cancel();
  // At shutdown the player view stops its player while the window is being destroyed.
  if (IsDestroying()) return;
  SetCaption(kProductCaption);
}

void TForm1::ShowPlaybackStarted() { MPlayerControl1Play(MPlayerControl1); }

void TForm1::ShowPosition(float position) { MPlayerControl1Playing(MPlayerControl1, position); }

void TForm1::ShowPlaybackStopped() { MPlayerControl1Stop(MPlayerControl1); }

void TForm1::TrackBarVideoChange(TObject* /*Sender*/) {
  if (!MPlayerControl1->IsRunning()) return;
  MPlayerControl1->SetPosition(static_cast<float>(TrackBarVideo->Position()));
}

}  // namespace app
