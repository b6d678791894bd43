// The main window's components that its features work on, by the names the window gives them. The
// window hands this to each of its parts, so that none of them needs the window's class itself.
#pragma once

#include "player/mplayer_control.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/message_bar.h"
#include "toolkit/open_dialog.h"
#include "toolkit/panel.h"
#include "toolkit/track_bar.h"

namespace app {

// The window's own handlers of its transport buttons, for the keys that do what a button does: the
// same handler and the same guard, without a click on the button.
class TransportActions {
 public:
  virtual void OpenFile() = 0;
  virtual void StepBack() = 0;
  virtual void StepForward() = 0;
  virtual void PlayPause() = 0;

 protected:
  ~TransportActions() = default;
};

struct WindowView {
  toolkit::TForm& Form;
  player::TMPlayerControl& MPlayerControl1;
  toolkit::TPanel& Panel1;  // the top bar of buttons
  toolkit::TPanel& Panel2;  // the bottom bar: position, seek bar, length
  toolkit::TLabel& LbPos;
  toolkit::TTrackBar& TrackBarVideo;
  toolkit::TLabel& LbDuree;
  toolkit::TPanel& Panel3;  // around the player view
  toolkit::TOpenDialog& OpenDialog1;
  toolkit::TMessageBar& FailureBar;
  TransportActions& Transport;
};

// What the window itself shows of a run: its title, the length, the position and the seek bar.
class PlaybackDisplay {
 public:
  virtual void ShowPlaybackStarted() = 0;
  virtual void ShowPosition(float position) = 0;
  virtual void ShowPlaybackStopped() = 0;

 protected:
  ~PlaybackDisplay() = default;
};

}  // namespace app
