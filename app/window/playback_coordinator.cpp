#include "app/window/playback_coordinator.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/logic/playback_failure.h"
#include "app/logic/working_directory.h"
#include "app/storage/file_on_disk.h"
#include "app/storage/playlist_on_disk.h"
#include "app/window/player_features.h"
#include "app/window/stream_controls.h"
#include "app/window/volume_control.h"

namespace app {

PlaybackCoordinator::PlaybackCoordinator(const WindowView& view, PlaybackDisplay& display, PlayerFeatures& features,
                                         VolumeControl& volume, StreamControls& streams)
    : view_(view),
      display_(display),
      features_(features),
      volume_(volume),
      streams_(streams),
      observers_(std::make_shared<PlaybackSubscription::ObserverList>()) {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  player.OnPlay = [this](toolkit::TObject*) { PlaybackStarted(); };
  player.OnPlaying = [this](toolkit::TObject*, float position) { Polled(position); };
  player.OnStop = [this](toolkit::TObject*) { Ended(); };
  player.OnFeedback = [this](toolkit::TObject*, toolkit::TStringList& lines) { OutputRead(lines.Items()); };
  player.OnError = [this](toolkit::TObject*, toolkit::TStringList& lines) { ErrorRead(lines.Items()); };
  player.OnGrabImage = [this](toolkit::TObject*, std::string file) { ImageGrabbed(file); };
  player.OnSeek = [this](toolkit::TObject*, float position) { Seeked(position); };
  player.OnStreamsChange = [this](toolkit::TObject*) { StreamsChanged(); };
  player.OnSubtitleLoad = [this](toolkit::TObject*, const std::string& file, bool loaded) {
    SubtitleLoaded(file, loaded);
  };
  view_.Form.OnClose = [this](toolkit::TObject*) { WindowClosing(); };
  view_.OpenDialog1.OnShow = [this](GtkWidget* dialog) { OpenDialogShown(dialog); };
  // Closed, the failures shown are done with: the next failure of the list is told alone.
  view_.FailureBar.OnClose = [this](toolkit::TObject*) {
    failures_.Clear();
    list_problems_.clear();
  };
}

PlaybackCoordinator::~PlaybackCoordinator() {
  // The window lets this go after its components, and their events went with them.
  if (view_.Form.IsDestroying()) return;
  player::TMPlayerControl& player = view_.MPlayerControl1;
  player.OnPlay = nullptr;
  player.OnPlaying = nullptr;
  player.OnStop = nullptr;
  player.OnFeedback = nullptr;
  player.OnError = nullptr;
  player.OnGrabImage = nullptr;
  player.OnSeek = nullptr;
  player.OnStreamsChange = nullptr;
  player.OnSubtitleLoad = nullptr;
  view_.Form.OnClose = nullptr;
  view_.OpenDialog1.OnShow = nullptr;
  view_.FailureBar.OnClose = nullptr;
}

void PlaybackCoordinator::AttachMemory(PlaybackMemory* memory) { memory_ = memory; }

PlaybackSubscription PlaybackCoordinator::Watch(PlaybackObserver& observer) {
  observers_->push_back(&observer);
  return PlaybackSubscription(observers_, observer);
}

template <class Call>
void PlaybackCoordinator::TellObservers(Call call) {
  // A copy: a watcher may stop watching while it is told, and is then not told again.
  const PlaybackSubscription::ObserverList observers = *observers_;
  for (PlaybackObserver* observer : observers)
    if (std::find(observers_->begin(), observers_->end(), observer) != observers_->end()) call(*observer);
}

// ---- Subscriptions ----

PlaybackSubscription::PlaybackSubscription(std::weak_ptr<ObserverList> list, PlaybackObserver& observer)
    : list_(std::move(list)), observer_(&observer) {}

PlaybackSubscription::~PlaybackSubscription() { Cancel(); }

PlaybackSubscription::PlaybackSubscription(PlaybackSubscription&& other) noexcept
    : list_(std::move(other.list_)), observer_(std::exchange(other.observer_, nullptr)) {}

PlaybackSubscription& PlaybackSubscription::operator=(PlaybackSubscription&& other) noexcept {
  if (this != &other) {
    Cancel();
    list_ = std::move(other.list_);
    observer_ = std::exchange(other.observer_, nullptr);
  }
  return *this;
}

void PlaybackSubscription::Cancel() {
  if (const auto list = list_.lock(); list && observer_) std::erase(*list, observer_);
  observer_ = nullptr;
  list_.reset();
}

void PlaybackCoordinator::UseScreenshotFolder(const ScreenshotFolder& folder) {
  // Taken before the player view moves into the screenshot folder.
  open_start_folder_ = WorkingDirectory();
  features_.UseScreenshotFolder(folder);
}

// ---- The list of files ----

std::optional<std::vector<PlaylistEntry>> PlaybackCoordinator::ReadNames(const std::vector<std::string>& names) {
  list_problems_.clear();
  // Most lists hold no playlist: they go as they are.
  if (std::none_of(names.begin(), names.end(), [](const std::string& name) { return PlaylistFormatOf(name); })) {
    std::vector<PlaylistEntry> entries;
    entries.reserve(names.size());
    for (const std::string& name : names) entries.push_back(PlaylistEntry{name, "", -1});
    return entries;
  }
  ListFromNames list = ReadNamesAndPlaylists(names);
  list_problems_ = list.Message();
  if (!list_problems_.empty()) {
    for (const std::string& problem : list.Problems) std::fprintf(stderr, "vidmora: %s\n", problem.c_str());
    if (list.NotLocal > 0)
      std::fprintf(stderr, "vidmora: %zu entries naming no local file skipped, the first: %s\n", list.NotLocal,
                   list.FirstNotLocal.c_str());
    std::fflush(stderr);
    view_.FailureBar.ShowMessage(list_problems_, toolkit::TMessageKind::Error);
  }
  if (list.Entries.empty()) return std::nullopt;
  return std::move(list.Entries);
}

std::vector<std::string> PlaybackCoordinator::TakeFacts(std::vector<PlaylistEntry> entries) {
  std::vector<std::string> files;
  files.reserve(entries.size());
  for (PlaylistEntry& entry : entries) {
    if (!entry.Title.empty() || entry.Length >= 0) facts_[entry.File] = FileFacts{std::move(entry.Title), entry.Length};
    files.push_back(std::move(entry.File));
  }
  return files;
}

void PlaybackCoordinator::PlayFiles(std::vector<std::string> names) {
  std::optional<std::vector<PlaylistEntry>> entries = ReadNames(names);
  if (!entries) return;
  // What was known of the files of the list replaced goes with it.
  facts_.clear();
  queue_.Replace(TakeFacts(std::move(*entries)));
  // A new list starts a new count of failures; those shown stay until its first file plays.
  failures_.Clear();
  TellObservers([](PlaybackObserver& o) { o.ListChanged(); });
  if (auto first = queue_.Current()) Start(*first);
}

void PlaybackCoordinator::Enqueue(std::vector<std::string> names) {
  if (names.empty()) return;
  std::optional<std::vector<PlaylistEntry>> entries = ReadNames(names);
  if (!entries) return;
  const std::size_t first = queue_.Size();
  queue_.Append(TakeFacts(std::move(*entries)));
  TellObservers([](PlaybackObserver& o) { o.ListChanged(); });
  // A list that ended, or none: what was added plays, as a list given to an idle window does.
  if (view_.MPlayerControl1.IsRunning()) return;
  if (auto added = queue_.Select(first)) Start(*added);
}

void PlaybackCoordinator::PlayChosen(const std::string& file) { PlayFiles({file}); }

void PlaybackCoordinator::ShowList(std::vector<PlaylistEntry> entries, std::size_t current) {
  facts_.clear();
  queue_.Replace(TakeFacts(std::move(entries)));
  queue_.Select(current);
  TellObservers([](PlaybackObserver& o) { o.ListChanged(); });
}

std::vector<PlaylistEntry> PlaybackCoordinator::ListEntries() const {
  std::vector<PlaylistEntry> entries;
  entries.reserve(queue_.Size());
  for (const std::string& file : queue_.Files()) {
    PlaylistEntry entry{file, "", -1};
    if (const auto known = facts_.find(file); known != facts_.end()) {
      entry.Title = known->second.Title;
      entry.Length = known->second.Length;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

void PlaybackCoordinator::PlayNext() {
  if (auto next = queue_.Next()) Start(*next);
}

void PlaybackCoordinator::PlayPrevious() {
  if (auto previous = queue_.Previous()) Start(*previous);
}

void PlaybackCoordinator::PlayEntry(std::size_t index) {
  if (auto file = queue_.Select(index)) Start(*file);
}

void PlaybackCoordinator::RemoveEntries(const std::vector<std::size_t>& indices) {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  const bool running = player.IsRunning();
  const bool playing_removed = queue_.Remove(indices);
  TellObservers([](PlaybackObserver& o) { o.ListChanged(); });
  if (!playing_removed || !running) return;
  // The stop is one the window asks for: its end moves nothing on, the entry that followed is started
  // here.
  if (auto next = queue_.Current())
    Start(*next);
  else
    player.Stop();
}

std::size_t PlaybackCoordinator::MoveEntries(const std::vector<std::size_t>& indices, std::size_t before) {
  const std::size_t first = queue_.MoveBefore(indices, before);
  TellObservers([](PlaybackObserver& o) { o.ListChanged(); });
  return first;
}

void PlaybackCoordinator::ClearList() {
  std::vector<std::size_t> every(queue_.Size());
  for (std::size_t index = 0; index < every.size(); ++index) every[index] = index;
  RemoveEntries(every);
}

void PlaybackCoordinator::PlayAgain() {
  const player::TMPlayerControl& player = view_.MPlayerControl1;
  const std::string file = player.Filename();
  if (view_.MPlayerControl1.IsRunning()) return;
  if (file.empty()) {
    // A list shown but not played yet (the one kept from the last window): its current file plays,
    // from where it was left.
    if (const std::optional<std::string> current = queue_.Current()) Start(*current);
    return;
  }
  // Asked for again, the file starts a new count of failures, as a new list does.
  failures_.Clear();
  Start(file, StartAt::Beginning);
}

// ---- A run, from its start to its end ----

void PlaybackCoordinator::Start(const std::string& file, StartAt at) {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  // A running player is stopped first (its end is told as one the user asked for), so that setting
  // the name only stores it (a running player would be sent a load command instead) and Play starts
  // a fresh player on it.
  player.Stop();
  from_beginning_ = at == StartAt::Beginning;
  silent_.RunStarting();
  player.SetFilename(file);
  // The new player starts with the volume the window counts, beyond what the volume command takes.
  volume_.RunStarting();
  // Before Play: it hands the player's command line to OnFeedback, the first line of the new run.
  features_.RunStarting(file);
  streams_.RunStarting();
  TellObservers([&](PlaybackObserver& o) { o.RunStarting(file); });
  player.Play();
}

bool PlaybackCoordinator::StopIfSilent() {
  const SilentRun verdict = silent_.Verdict();
  if (verdict == SilentRun::No) return false;
  stopped_silent_ = verdict;
  stopped_words_ = silent_.Words();
  // Its end comes at once, and is told as a failure.
  view_.MPlayerControl1.Stop();
  return true;
}

void PlaybackCoordinator::NoteLength() {
  const player::TMPlayerControl& player = view_.MPlayerControl1;
  const std::size_t index = queue_.CurrentIndex();
  if (index >= queue_.Size() || queue_.Entry(index).Length || !(player.Duration() > 0.0f)) return;
  // Play after the end of a file that has left the list plays a file that is no entry.
  if (queue_.Entry(index).File != player.Filename()) return;
  queue_.SetCurrentLength(player.Duration());
  TellObservers([index](PlaybackObserver& o) { o.EntryLengthKnown(index); });
}

void PlaybackCoordinator::PlaybackStarted() {
  const std::string file = view_.MPlayerControl1.Filename();
  // A file MPlayer found broken plays something else than its content: it is not announced at all.
  silent_.PlaybackStarted();
  if (StopIfSilent()) return;
  NoteLength();
  // The failures of the list stay shown while the rest of it plays; those of an earlier list go.
  if (failures_.Empty() && list_problems_.empty()) view_.FailureBar.Dismiss();
  display_.ShowPlaybackStarted();
  // Its length, for the list saved as a playlist (again at its end, for a length learnt later).
  if (const float length = view_.MPlayerControl1.Duration(); length > 0.0f) facts_[file].Length = length;
  features_.PlayerStarted();
  streams_.PlayerStarted();
  // Last: it may move the player to where the file was left, and show that position at once.
  if (memory_) {
    if (from_beginning_)
      memory_->PlaybackStartedFromBeginning(file);
    else
      memory_->PlaybackStarted(file);
  }
  TellObservers([&](PlaybackObserver& o) { o.PlaybackStarted(file); });
}

void PlaybackCoordinator::Polled(float position) {
  silent_.Polled(view_.MPlayerControl1.Paused());
  if (StopIfSilent()) return;
  volume_.PlayerReported();
  features_.PlayerPolled();
  display_.ShowPosition(position);
  NoteLength();
  if (memory_) memory_->Polled(position);
  TellObservers([&](PlaybackObserver& o) { o.Polled(position); });
}

void PlaybackCoordinator::Seeked(float position) {
  // The window's parts learn the new position at the next poll; only watchers hear of the seek itself.
  TellObservers([&](PlaybackObserver& o) { o.Seeked(position); });
}

void PlaybackCoordinator::OutputRead(const std::vector<std::string>& lines) {
  silent_.Take(lines);
  features_.OutputRead(lines);
  TellObservers([&](PlaybackObserver& o) { o.OutputRead(lines); });
}

void PlaybackCoordinator::ErrorRead(const std::vector<std::string>& lines) {
  silent_.Take(lines);
  features_.ErrorRead(lines);
  TellObservers([&](PlaybackObserver& o) { o.ErrorRead(lines); });
}

void PlaybackCoordinator::StreamsChanged() { streams_.StreamsChanged(); }

void PlaybackCoordinator::SubtitleLoaded(const std::string& file, bool loaded) {
  streams_.SubtitleLoaded(file, loaded);
}

void PlaybackCoordinator::ImageGrabbed(const std::string& file) { features_.ImageGrabbed(file); }

void PlaybackCoordinator::TellFailure(const std::string& file, const player::TPlayerEnd& end, SilentRun silent,
                                      const std::string& silentWords) {
  RunFacts facts;
  facts.Silent = silent;
  facts.SilentWords = silentWords;
  // MPlayer says nothing about an empty file or a folder: the file itself is looked at, once per end.
  if (!end.Requested && !end.PlaybackBegan) facts.File = LookAtFile(file);
  std::optional<PlaybackFailure> failure = DescribePlaybackFailure(file, end, facts);
  if (!failure) return;
  std::fprintf(stderr, "%s\n", failure->StandardErrorLine().c_str());
  std::fflush(stderr);
  failures_.Add(std::move(*failure));
  const std::string before = list_problems_.empty() ? "" : list_problems_ + "\n";
  view_.FailureBar.ShowMessage(before + failures_.Text() + "\n" + kPlayerLogHint, toolkit::TMessageKind::Error,
                               {kShowPlayerLog, [this] { features_.OpenPlayerLog(); }});
}

void PlaybackCoordinator::Ended() {
  const player::TPlayerEnd end = view_.MPlayerControl1.LastEnd();
  const std::string file = view_.MPlayerControl1.Filename();
  const SilentRun silent = std::exchange(stopped_silent_, SilentRun::No);
  // First, while the ended file and its last position are still known.
  if (memory_) memory_->RunEnded(file, end);
  // Its length, for the list saved as a playlist.
  if (const float length = view_.MPlayerControl1.Duration(); length > 0.0f && !file.empty())
    facts_[file].Length = length;
  display_.ShowPlaybackStopped();
  // The window being destroyed stops its player after the parts' own widgets have gone: then only
  // the watchers hear of the end.
  const bool closing = view_.Form.IsDestroying();
  if (!closing) {
    features_.PlayerStopped();
    streams_.RunEnded();
    // Whatever started the player: a failed end is told here.
    TellFailure(file, end, silent, stopped_words_);
  }
  TellObservers([&](PlaybackObserver& o) { o.RunEnded(file, end); });
  // A file that ended by itself (its media's end, or a failure) makes way for the next of the list,
  // and so does one the window stopped because it played nothing; a stop the user asked for does not.
  if ((!end.Requested || silent != SilentRun::No) && !closing) PlayNext();
}

// ---- The window ----

void PlaybackCoordinator::OpenDialogShown(GtkWidget* dialog) {
  // Once a file has been chosen in this run, GTK opens the dialog on it; before, on the folder the
  // program started in, not on the screenshot folder that became the working directory.
  if (view_.OpenDialog1.FileName.empty() && !open_start_folder_.empty())
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), open_start_folder_.c_str());
  // A folder remembered from an earlier run goes over the start folder.
  if (memory_) memory_->OpenDialogShown(dialog);
  TellObservers([&](PlaybackObserver& o) { o.OpenDialogShown(dialog); });
}

void PlaybackCoordinator::WindowClosing() {
  if (memory_) memory_->WindowClosing();
  TellObservers([](PlaybackObserver& o) { o.WindowClosing(); });
}

}  // namespace app
