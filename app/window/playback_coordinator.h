// The one place that decides what a run of the player does to the window: it alone starts a file and
// alone hears the player view's events. At a run's start, at each poll and at its end it calls the
// window's parts in the order written in playback_coordinator.cpp, then whatever watches from
// outside, and at the end of a file that ended by itself it chooses what plays next.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/logic/play_queue.h"
#include "app/storage/screenshot_folder.h"
#include "app/window/playback_observer.h"
#include "app/window/window_view.h"

namespace app {

class PlayerFeatures;
class VolumeControl;

class PlaybackCoordinator {
 public:
  // Takes over the player view's events, the window's OnClose and the open dialog's OnShow.
  PlaybackCoordinator(const WindowView& view, PlaybackDisplay& display, PlayerFeatures& features,
                      VolumeControl& volume);
  // Lets go of them, unless the window is being destroyed (its components are gone by then); a
  // player still running is the window's to stop.
  ~PlaybackCoordinator();
  PlaybackCoordinator(const PlaybackCoordinator&) = delete;
  PlaybackCoordinator& operator=(const PlaybackCoordinator&) = delete;

  // Replaces the list and plays its first file at once.
  void PlayFiles(std::vector<std::string> files);
  // A file chosen through "Ouvrir": the list becomes that one file, and it plays.
  void PlayChosen(const std::string& file);
  // The next / previous file of the list, when there is one.
  void PlayNext();
  void PlayPrevious();
  const PlayQueue& Queue() const { return queue_; }

  // Screenshots go to `folder`, which becomes the working directory that every player started from
  // now on inherits; the open dialog keeps starting in the folder the program started in.
  void UseScreenshotFolder(const ScreenshotFolder& folder);

  // What the program remembers between runs; null to let go of it. Its place in the order is fixed:
  // last at a run's start and at each poll, first at a run's end, while the ended file is known.
  void AttachMemory(PlaybackObserver* memory);
  // A watcher from outside the window, called after the window's parts (watchers in the order they
  // began), for as long as the subscription lives.
  [[nodiscard]] PlaybackSubscription Watch(PlaybackObserver& observer);

 private:
  void Start(const std::string& file);
  void PlaybackStarted();
  void Polled(float position);
  void OutputRead(const std::vector<std::string>& lines);
  void ErrorRead(const std::vector<std::string>& lines);
  void Ended();
  void ImageGrabbed(const std::string& file);
  void OpenDialogShown(GtkWidget* dialog);
  void WindowClosing();
  template <class Call>
  void TellObservers(Call call);

  WindowView view_;
  PlaybackDisplay& display_;
  PlayerFeatures& features_;
  VolumeControl& volume_;
  PlaybackObserver* memory_ = nullptr;
  std::shared_ptr<PlaybackSubscription::ObserverList> observers_;
  PlayQueue queue_;
  // Where the open dialog starts while no file has been chosen in this run; empty: GTK's own choice.
  std::string open_start_folder_;
};

}  // namespace app
