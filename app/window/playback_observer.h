// What can be watched of a run of the player, from its start to its end. The playback coordinator
// calls a part that implements this at the place of the order it writes down; anything else that
// watches (a test, a benchmark's driver) is called after the window's own parts. Each call has a
// default that does nothing, so that a watcher overrides only what it needs.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "player/player_end.h"

typedef struct _GtkWidget GtkWidget;

namespace app {

class PlaybackObserver {
 public:
  // A file is about to be handed to a new player (before its command line is written out).
  virtual void RunStarting(const std::string& /*file*/) {}
  // The player said it started playing the file.
  virtual void PlaybackStarted(const std::string& /*file*/) {}
  // A poll of the player, with the position it reports.
  virtual void Polled(float /*position*/) {}
  // A seek was written to the running player (a key, the seek bar, a resume, a remote control); the
  // position is its target.
  virtual void Seeked(float /*position*/) {}
  // Lines the player wrote on its standard output (the command line first, before it starts) and on
  // its standard error; valid during the call only.
  virtual void OutputRead(const std::vector<std::string>& /*lines*/) {}
  virtual void ErrorRead(const std::vector<std::string>& /*lines*/) {}
  // The run of `file` ended, as `end` tells; the next file of the list has not started yet.
  virtual void RunEnded(const std::string& /*file*/, const player::TPlayerEnd& /*end*/) {}
  // The open dialog is on screen.
  virtual void OpenDialogShown(GtkWidget* /*dialog*/) {}
  // The window is being closed by the user; the player still runs.
  virtual void WindowClosing() {}
  // The list of files changed: a new list, entries added, removed or moved (what plays next may have
  // changed with it).
  virtual void ListChanged() {}
  // The length of the list's entry at `index` became known, told by its player.
  virtual void EntryLengthKnown(std::size_t /*index*/) {}

 protected:
  ~PlaybackObserver() = default;
};

// What the program remembers between runs, as the coordinator calls it at its fixed places: a watcher
// that, when playback starts, may move the player to where the file was left.
class PlaybackMemory : public PlaybackObserver {
 public:
  // Playback started of a run the user asked to start from its beginning (Play after the file's end
  // or its player's death): noted as PlaybackStarted notes it, without moving the player.
  virtual void PlaybackStartedFromBeginning(const std::string& file) = 0;

 protected:
  ~PlaybackMemory() = default;
};

// Keeps an observer watching for as long as it lives: destroying it stops the calls. It may outlive
// what it watches, and then does nothing.
class PlaybackSubscription {
 public:
  using ObserverList = std::vector<PlaybackObserver*>;

  PlaybackSubscription() = default;
  PlaybackSubscription(std::weak_ptr<ObserverList> list, PlaybackObserver& observer);
  ~PlaybackSubscription();
  PlaybackSubscription(PlaybackSubscription&& other) noexcept;
  PlaybackSubscription& operator=(PlaybackSubscription&& other) noexcept;
  PlaybackSubscription(const PlaybackSubscription&) = delete;
  PlaybackSubscription& operator=(const PlaybackSubscription&) = delete;

 private:
  void Cancel();

  std::weak_ptr<ObserverList> list_;
  PlaybackObserver* observer_ = nullptr;
};

}  // namespace app
