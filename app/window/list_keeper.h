// The list of files kept from one window to the next: saved when the window closes (an m3u8 file under
// $XDG_STATE_HOME/vidmora/), shown again when a window starts without files, not played: the first
// Play plays its current file. With no list kept and none made, nothing is read or written and the
// window is as it always was.
#pragma once

#include <string>

#include "app/window/playback_observer.h"

namespace app {

class PlaybackCoordinator;

// $XDG_STATE_HOME/vidmora/list.m3u8
std::string DefaultKeptListFile();

class ListKeeper final : public PlaybackObserver {
 public:
  ListKeeper(PlaybackCoordinator& playback, std::string path);

  // Shows the kept list in the window without playing it; a list that could not be read is said on
  // standard error and left for the next close to replace.
  void ShowKeptList();

 private:
  void WindowClosing() override;

  PlaybackCoordinator& playback_;
  std::string path_;
  PlaybackSubscription subscription_;
};

}  // namespace app
