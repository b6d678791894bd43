// The embedding facade: a windowless-parent host control whose native widget the embedding program
// packs, holding the player control aligned to its whole area. The host follows the size GTK gives
// its widget, as a form follows its window.
#include "vidmora/player_widget.h"

#include <gtk/gtk.h>

#include "player/mplayer_control.h"
#include "toolkit/signal_connect.h"
#include "toolkit/win_control.h"

namespace vidmora {

namespace {

class THost : public toolkit::TWinControl {
 public:
  using TWinControl::TWinControl;

  toolkit::NativeWidget CreateNativeWidget(const toolkit::TCreateParams& params) override {
    toolkit::NativeWidget native = TWinControl::CreateNativeWidget(params);
    // The host asks for no size: the embedding program's layout decides it.
    toolkit::ConnectSignal(
        native.Top, "size-request",
        [](GtkWidget*, GtkRequisition* requisition) {
          requisition->width = 0;
          requisition->height = 0;
        },
        toolkit::SignalOrder::AfterDefault);
    toolkit::ConnectSignal(native.Top, "size-allocate", [this](GtkWidget*, GtkAllocation* allocation) {
      if (allocation->width != Width() || allocation->height != Height())
        SetBounds(0, 0, allocation->width, allocation->height);
    });
    return native;
  }
};

}  // namespace

struct PlayerWidget::Parts {
  toolkit::Owned<THost> host = toolkit::MakeComponent<THost>();
  player::TMPlayerControl* control = host->Make<player::TMPlayerControl>();
  double last_position = 0.0;
};

PlayerWidget::PlayerWidget() : parts_(std::make_unique<Parts>()) {
  player::TMPlayerControl& control = *parts_->control;
  parts_->host->SetBounds(0, 0, 320, 180);
  control.SetParent(parts_->host.get());
  control.SetBounds(0, 0, 320, 180);
  control.SetAlign(toolkit::TAlign::alClient);
  // The events go to whatever handler is set when they come; each is called on the GTK thread.
  control.OnPlay = [this](toolkit::TObject*) {
    if (OnPlay) OnPlay();
  };
  control.OnPlaying = [this](toolkit::TObject*, float position) {
    parts_->last_position = position;
    if (OnPlaying) OnPlaying(position);
  };
  control.OnStop = [this](toolkit::TObject*) {
    if (OnStop) OnStop();
  };
  control.OnError = [this](toolkit::TObject*, toolkit::TStringList& lines) {
    if (OnError) OnError(lines.Items());
  };
}

PlayerWidget::~PlayerWidget() {
  player::TMPlayerControl& control = *parts_->control;
  control.OnPlay = nullptr;
  control.OnPlaying = nullptr;
  control.OnStop = nullptr;
  control.OnError = nullptr;
}

GtkWidget* PlayerWidget::Widget() {
  parts_->host->CreateHandlesRecursively();
  return parts_->host->Handle();
}

void PlayerWidget::Play(const std::string& file) {
  player::TMPlayerControl& control = *parts_->control;
  control.Stop();
  control.SetFilename(file);
  parts_->last_position = 0.0;
  try {
    control.Play();
  } catch (const toolkit::Exception& e) {
    throw PlayerNotFound(e.what());
  }
}

void PlayerWidget::Stop() { parts_->control->Stop(); }
bool PlayerWidget::IsPlaying() const { return parts_->control->IsRunning(); }
bool PlayerWidget::Paused() const { return parts_->control->Paused(); }
void PlayerWidget::SetPaused(bool paused) { parts_->control->SetPaused(paused); }
double PlayerWidget::Position() const { return parts_->last_position; }

void PlayerWidget::Seek(double seconds) {
  if (!parts_->control->IsRunning()) return;
  parts_->control->SetPosition(static_cast<float>(seconds));
  parts_->last_position = seconds;
}

double PlayerWidget::Length() const { return parts_->control->Duration(); }
int PlayerWidget::Volume() const { return parts_->control->Volume(); }
void PlayerWidget::SetVolume(int volume) { parts_->control->SetVolume(volume); }
void PlayerWidget::SetPlayerPath(const std::string& path) { parts_->control->SetPlayerPath(path); }
void PlayerWidget::SetExtraArguments(const std::string& arguments) { parts_->control->SetStartArguments(arguments); }

}  // namespace vidmora
