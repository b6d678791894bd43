// The one place that decides what a run of the player does to the window: it alone starts a file and
// alone hears the player view's events. At a run's start, at each poll and at its end it calls the
// window's parts in the order written in playback_coordinator.cpp, then whatever watches from
// outside, and at the end of a file that ended by itself it chooses what plays next.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/logic/play_queue.h"
#include "app/logic/playback_failure.h"
#include "app/logic/playlist_files.h"
#include "app/logic/silent_playback.h"
#include "app/storage/screenshot_folder.h"
#include "app/window/playback_observer.h"
#include "app/window/window_view.h"

namespace app {

// The caption of the failure bar's button that opens MPlayer's log.
inline constexpr const char* kShowPlayerLog = "Journal de MPlayer";

class PlayerFeatures;
class StreamControls;
class VolumeControl;

class PlaybackCoordinator {
 public:
  // Takes over the player view's events, the window's OnClose and the open dialog's OnShow.
  PlaybackCoordinator(const WindowView& view, PlaybackDisplay& display, PlayerFeatures& features, VolumeControl& volume,
                      StreamControls& streams);
  // Lets go of them, unless the window is being destroyed (its components are gone by then); a
  // player still running is the window's to stop.
  ~PlaybackCoordinator();
  PlaybackCoordinator(const PlaybackCoordinator&) = delete;
  PlaybackCoordinator& operator=(const PlaybackCoordinator&) = delete;

  // Replaces the list and plays its first file at once. A playlist among the files (by its name:
  // .m3u, .m3u8, .pls) is read in its place; what could not be read of it is said in the failure
  // bar, and names that come to no file at all leave the list as it was.
  void PlayFiles(std::vector<std::string> files);
  // Adds files (and playlists, as above) at the end of the list; when no player runs, the first of
  // them plays.
  void Enqueue(std::vector<std::string> files);
  // Shows `entries` as the list without playing any; the one at `current` plays at the next Play.
  void ShowList(std::vector<PlaylistEntry> entries, std::size_t current);
  // The list with what is known of each file: titles from playlists, lengths once played.
  std::vector<PlaylistEntry> ListEntries() const;
  // Repeat the whole list, and shuffle (a new random order beginning with the current file).
  void SetRepeat(bool on) { queue_.Order().SetRepeat(on); }
  void SetShuffle(bool on) { queue_.SetShuffle(on); }
  // A file chosen through "Ouvrir": the list becomes that one file, and it plays.
  void PlayChosen(const std::string& file);
  // The next / previous file of the list, when there is one.
  void PlayNext();
  void PlayPrevious();
  // The file last played, again from its beginning, when no player runs any more (it ended by itself,
  // failed or died); nothing before the first file or while a player runs. The list stays as it is.
  void PlayAgain();
  // The entry at `index` of the list, now; nothing past its end.
  void PlayEntry(std::size_t index);
  // Removes entries of the list. When the file playing is among them it stops, and the entry that
  // followed it plays, as at the file's end (none after the last).
  void RemoveEntries(const std::vector<std::size_t>& indices);
  // Moves entries of the list so that they sit together before the entry at `before` (the list's
  // length for its end); the file playing goes on, and what follows it is the new order's. Returns
  // the index of the first entry moved.
  std::size_t MoveEntries(const std::vector<std::size_t>& indices, std::size_t before);
  // Empties the list; a file playing stops, as when it is removed.
  void ClearList();
  const PlayQueue& Queue() const { return queue_; }
  // The failures of the current list, as the failure bar shows them.
  const ListFailures& Failures() const { return failures_; }

  // Screenshots go to `folder`, which becomes the working directory that every player started from
  // now on inherits; the open dialog keeps starting in the folder the program started in.
  void UseScreenshotFolder(const ScreenshotFolder& folder);

  // What the program remembers between runs; null to let go of it. Its place in the order is fixed:
  // last at a run's start and at each poll, first at a run's end, while the ended file is known.
  void AttachMemory(PlaybackMemory* memory);
  // A watcher from outside the window, called after the window's parts (watchers in the order they
  // began), for as long as the subscription lives.
  [[nodiscard]] PlaybackSubscription Watch(PlaybackObserver& observer);

 private:
  enum class StartAt { Remembered, Beginning };
  void Start(const std::string& file, StartAt at = StartAt::Remembered);
  // `names` with their playlists read in place; nothing when they come to no file. What could not be
  // read is said.
  std::optional<std::vector<PlaylistEntry>> ReadNames(const std::vector<std::string>& names);
  // The names of `entries`, their titles and lengths noted.
  std::vector<std::string> TakeFacts(std::vector<PlaylistEntry> entries);
  // Stops a run that plays nothing, to be told as a failure; returns whether it did.
  bool StopIfSilent();
  // A failed end is told in the failure bar, with the other failures of the list, and once on
  // standard error; nothing for an end that is no failure.
  void TellFailure(const std::string& file, const player::TPlayerEnd& end, SilentRun silent,
                   const std::string& silentWords);
  // The length of the entry playing, the first time its player tells it.
  void NoteLength();
  void PlaybackStarted();
  void Polled(float position);
  void Seeked(float position);
  void OutputRead(const std::vector<std::string>& lines);
  void ErrorRead(const std::vector<std::string>& lines);
  void StreamsChanged();
  void SubtitleLoaded(const std::string& file, bool loaded);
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
  StreamControls& streams_;
  PlaybackMemory* memory_ = nullptr;
  std::shared_ptr<PlaybackSubscription::ObserverList> observers_;
  PlayQueue queue_;
  // What playlists and runs told of the list's files, by name; only for the files of the list.
  struct FileFacts {
    std::string Title;
    double Length = -1;
  };
  std::unordered_map<std::string, FileFacts> facts_;
  ListFailures failures_;
  // What the last playlists read could not give, shown above the failures until the bar is closed.
  std::string list_problems_;
  SilentPlaybackWatch silent_;
  // The run being started is to start from its beginning, not where its file was left.
  bool from_beginning_ = false;
  // Why the window stopped the run that is ending, while its end is told.
  SilentRun stopped_silent_ = SilentRun::No;
  std::string stopped_words_;
  // Where the open dialog starts while no file has been chosen in this run; empty: GTK's own choice.
  std::string open_start_folder_;
};

}  // namespace app
