#include "app/window/stream_controls.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/logic/glib_memory.h"
#include "app/logic/stream_texts.h"

namespace app {

namespace {

// The position of the entry with `id` in a list ordered as MPlayer lists it.
template <class List>
std::optional<std::size_t> PositionOfId(const List& list, std::optional<std::int32_t> id) {
  if (!id) return std::nullopt;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Id == *id) return i;
  return std::nullopt;
}

}  // namespace

StreamControls::StreamControls(const WindowView& view, toolkit::TMessageBar& notices) : view_(view), notices_(notices) {
  subtitle_dialog_ = view_.Form.Make<toolkit::TOpenDialog>();
  subtitle_dialog_->Title = kSubtitleDialogTitle;
  subtitle_dialog_->Filter = kSubtitleFileFilter;
  // Subtitles mostly lie beside their film: the chooser starts there until one has been chosen.
  subtitle_dialog_->OnShow = [this](GtkWidget* dialog) {
    if (!subtitle_dialog_->FileName.empty()) return;
    const GCharsPtr folder(g_path_get_dirname(view_.MPlayerControl1.Filename().c_str()));
    if (g_path_is_absolute(folder.get())) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder.get());
  };
}

StreamControls::~StreamControls() {
  for (const SubtitleCopy& copy : pending_copies_) RemoveSubtitleCopy(copy);
}

std::vector<player::TSubtitleFile> StreamControls::SubtitleFiles() const {
  const std::vector<player::TSubtitleFile>& loaded = view_.MPlayerControl1.SubtitleFiles();
  std::vector<player::TSubtitleFile> listed;
  listed.reserve(loaded.size());
  for (const player::TSubtitleFile& file : loaded) {
    // A copy of a found file is listed in that file's place.
    if (std::any_of(copy_of_found_.begin(), copy_of_found_.end(), [&](const auto& p) { return p.second == file.Id; }))
      continue;
    if (const auto copy = copy_of_found_.find(file.Id); copy != copy_of_found_.end()) {
      listed.push_back({copy->second, file.Filename});
      continue;
    }
    const auto copied = copied_names_.find(file.Filename);
    listed.push_back(copied == copied_names_.end() ? file : player::TSubtitleFile{file.Id, copied->second});
  }
  return listed;
}

void StreamControls::Tell(const std::string& text, toolkit::TMessageKind kind) { notices_.ShowMessage(text, kind); }

bool StreamControls::Running() {
  if (view_.MPlayerControl1.IsRunning()) return true;
  Tell(NothingPlayingMessage());
  return false;
}

// ---- What is chosen now ----

std::optional<std::size_t> StreamControls::CurrentAudioTrack() const {
  if (!view_.MPlayerControl1.IsRunning()) return std::nullopt;
  return PositionOfId(view_.MPlayerControl1.AudioTracks(), choices_.AudioTrack);
}

SubtitleChoice StreamControls::CurrentSubtitles() const {
  const player::TMPlayerControl& player = view_.MPlayerControl1;
  std::optional<std::size_t> index;
  switch (choices_.SubtitleSource.value_or(player::kSubtitleSourceNone)) {
    case player::kSubtitleSourceTrack:
      index = PositionOfId(player.SubtitleTracks(), choices_.SubtitleTrack);
      if (index) return {SubtitleChoice::Kind::Track, *index};
      break;
    case player::kSubtitleSourceFile:
      index = PositionOfId(SubtitleFiles(), choices_.SubtitleFile);
      if (index) return {SubtitleChoice::Kind::File, *index};
      break;
    default: break;
  }
  return {};
}

bool StreamControls::SubtitlesVisible() const { return choices_.SubtitlesVisible.value_or(true); }

float StreamControls::SubtitleDelay() const { return choices_.SubtitleDelay.value_or(0.0f); }

bool StreamControls::CanChooseAudio() const {
  return view_.MPlayerControl1.IsRunning() && view_.MPlayerControl1.AudioTracks().size() > 1;
}

bool StreamControls::HasSubtitles() const {
  const player::TMPlayerControl& player = view_.MPlayerControl1;
  return view_.MPlayerControl1.IsRunning() && (!player.SubtitleTracks().empty() || !player.SubtitleFiles().empty());
}

bool StreamControls::HasChapters() const {
  return view_.MPlayerControl1.IsRunning() && !view_.MPlayerControl1.Chapters().empty();
}

bool StreamControls::HasPicture() const {
  return view_.MPlayerControl1.IsRunning() && view_.MPlayerControl1.HasVideo();
}

// ---- Audio ----

void StreamControls::NextAudioTrack() {
  if (!Running()) return;
  const auto& tracks = view_.MPlayerControl1.AudioTracks();
  if (tracks.size() < 2) {
    Tell(NoOtherAudioTrackMessage(view_.MPlayerControl1.Filename()));
    return;
  }
  // Not answered yet: MPlayer plays the first track unless told otherwise.
  const std::size_t current = CurrentAudioTrack().value_or(0);
  ChooseAudioTrack((current + 1) % tracks.size());
}

void StreamControls::ChooseAudioTrack(std::size_t index) {
  if (!Running()) return;
  const auto& tracks = view_.MPlayerControl1.AudioTracks();
  if (index >= tracks.size()) {
    Tell(NoOtherAudioTrackMessage(view_.MPlayerControl1.Filename()));
    return;
  }
  const player::TTrack track = tracks[index];
  view_.MPlayerControl1.SetAudioTrack(track.Id);
  choices_.AudioTrack = track.Id;
  if (IsTrackLanguage(track.Language)) preferences_.AudioLanguage = track.Language;
  details_stale_ = true;
  Tell(AudioTrackMessage(index + 1, track));
}

// ---- Subtitles ----

void StreamControls::NextSubtitles() { StepSubtitles(1); }

void StreamControls::PreviousSubtitles() { StepSubtitles(-1); }

void StreamControls::StepSubtitles(int direction) {
  if (!Running()) return;
  const player::TMPlayerControl& player = view_.MPlayerControl1;
  if (!HasSubtitles()) {
    Tell(NoSubtitlesMessage(player.Filename()));
    return;
  }
  // None, the tracks, the files: the menu's order, and the keys go round it.
  std::vector<SubtitleChoice> order{SubtitleChoice{}};
  for (std::size_t i = 0; i < player.SubtitleTracks().size(); ++i) order.push_back({SubtitleChoice::Kind::Track, i});
  for (std::size_t i = 0; i < SubtitleFiles().size(); ++i) order.push_back({SubtitleChoice::Kind::File, i});
  const auto at = std::find(order.begin(), order.end(), CurrentSubtitles());
  const std::size_t current = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin());
  const std::size_t count = order.size();
  const std::size_t next = direction > 0 ? (current + 1) % count : (current + count - 1) % count;
  ChooseSubtitles(order[next]);
}

void StreamControls::ChooseSubtitles(SubtitleChoice choice) {
  if (!Running()) return;
  player::TMPlayerControl& player = view_.MPlayerControl1;
  details_stale_ = true;
  switch (choice.What) {
    case SubtitleChoice::Kind::None:
      player.SetSubtitleOff();
      choices_.SubtitleSource = player::kSubtitleSourceNone;
      preferences_.SubtitleLanguage = std::string(kNoSubtitles);
      Tell(SubtitlesOffMessage());
      return;
    case SubtitleChoice::Kind::Track: {
      if (choice.Index >= player.SubtitleTracks().size()) break;
      const player::TTrack track = player.SubtitleTracks()[choice.Index];
      player.SetSubtitleTrack(track.Id);
      choices_.SubtitleSource = player::kSubtitleSourceTrack;
      choices_.SubtitleTrack = track.Id;
      if (IsTrackLanguage(track.Language)) preferences_.SubtitleLanguage = track.Language;
      ShowHiddenSubtitles();
      Tell(SubtitleTrackMessage(choice.Index + 1, track));
      return;
    }
    case SubtitleChoice::Kind::File: {
      const std::vector<player::TSubtitleFile> files = SubtitleFiles();
      if (choice.Index >= files.size()) break;
      const player::TSubtitleFile file = files[choice.Index];
      player.SetSubtitleFile(file.Id);
      choices_.SubtitleSource = player::kSubtitleSourceFile;
      choices_.SubtitleFile = file.Id;
      ShowHiddenSubtitles();
      Tell(SubtitleFileMessage(file));
      return;
    }
  }
  Tell(NoSubtitlesMessage(player.Filename()));
}

void StreamControls::ShowHiddenSubtitles() {
  // MPlayer keeps hidden subtitles hidden when others are chosen; a choice means to see them.
  if (SubtitlesVisible()) return;
  view_.MPlayerControl1.SetSubtitleVisible(true);
  choices_.SubtitlesVisible = true;
}

void StreamControls::ToggleSubtitles() {
  if (!Running()) return;
  if (!HasSubtitles()) {
    Tell(NoSubtitlesMessage(view_.MPlayerControl1.Filename()));
    return;
  }
  const bool visible = !SubtitlesVisible();
  view_.MPlayerControl1.SetSubtitleVisible(visible);
  choices_.SubtitlesVisible = visible;
  Tell(SubtitleVisibilityMessage(visible));
}

void StreamControls::ShiftSubtitleDelay(float seconds) {
  if (!Running()) return;
  if (!HasSubtitles()) {
    Tell(NoSubtitlesMessage(view_.MPlayerControl1.Filename()));
    return;
  }
  // Whole tenths, so that steps add up without drifting away from what the message says.
  const float delay = std::round((SubtitleDelay() + seconds) * 10.0f) / 10.0f;
  view_.MPlayerControl1.SetSubtitleDelay(delay);
  choices_.SubtitleDelay = delay;
  Tell(SubtitleDelayMessage(delay));
}

void StreamControls::LoadSubtitleFile(const std::string& name) {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  if (name.find_first_of("\r\n") != std::string::npos) {
    Tell(SubtitleLoadRefusedMessage(name, SubtitleRefusal::LineBreakInName, player.Filename()),
         toolkit::TMessageKind::Error);
    return;
  }
  if (!Running()) return;
  // A file without picture takes no subtitles: no copy for it.
  const std::optional<SubtitleCopy> copy =
      player.HasVideo() ? MakeSubtitleCopy(name, SubtitleCopyParent()) : std::nullopt;
  if (player.LoadSubtitleFile(copy ? copy->Path : name)) {
    if (copy) {
      pending_copies_.push_back(*copy);
      copied_names_[copy->Path] = name;
    }
    return;
  }
  if (copy) RemoveSubtitleCopy(*copy);
  // Nothing was sent: an empty name, or a file known to have no picture.
  const SubtitleRefusal why = player.HasVideo() ? SubtitleRefusal::Missing : SubtitleRefusal::NoPicture;
  Tell(SubtitleLoadRefusedMessage(name, why, player.Filename()), toolkit::TMessageKind::Error);
}

void StreamControls::ChooseSubtitleFile() {
  if (!Running()) return;
  if (!subtitle_dialog_->Execute()) return;
  LoadSubtitleFile(subtitle_dialog_->FileName);
}

void StreamControls::SubtitleLoaded(const std::string& name, bool loaded) {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  // MPlayer has read a copy by the time it answers: the copy goes, the user's name stays.
  const auto copy = std::find_if(pending_copies_.begin(), pending_copies_.end(),
                                 [&](const SubtitleCopy& c) { return c.Path == name; });
  if (copy != pending_copies_.end()) {
    RemoveSubtitleCopy(*copy);
    pending_copies_.erase(copy);
  }
  // A copy of a file MPlayer found by itself comes unasked: no word of it either way.
  if (const auto found = found_copies_.find(name); found != found_copies_.end()) {
    const std::int32_t original = found->second;
    found_copies_.erase(found);
    if (loaded)
      PutCopyInPlace(original, name);
    else
      copied_names_.erase(name);
    return;
  }
  const auto copied = copied_names_.find(name);
  const std::string shown = copied == copied_names_.end() ? name : copied->second;
  if (loaded) {
    // The player view shows the file it loaded; its choice is asked, and counts here at once.
    const auto& files = player.SubtitleFiles();
    const auto file =
        std::find_if(files.rbegin(), files.rend(), [&](const player::TSubtitleFile& f) { return f.Filename == name; });
    if (file != files.rend()) {
      choices_.SubtitleSource = player::kSubtitleSourceFile;
      choices_.SubtitleFile = file->Id;
      details_stale_ = true;
    }
    ShowHiddenSubtitles();
    Tell(SubtitleFileMessage({0, shown}));
    return;
  }
  // MPlayer's reasons went to its log; the file on disk says which one the user needs.
  SubtitleRefusal why = SubtitleRefusal::Unreadable;
  if (!player.HasVideo())
    why = SubtitleRefusal::NoPicture;
  else if (!g_file_test(shown.c_str(), G_FILE_TEST_IS_REGULAR))
    why = SubtitleRefusal::Missing;
  Tell(SubtitleLoadRefusedMessage(shown, why, player.Filename()), toolkit::TMessageKind::Error);
}

// MPlayer started as always shows the accented letters of a subtitle file wrong, UTF-8 or Latin-1 alike
// (player/README.md), and its command line is to stay as it is. So each file it found beside the media
// file whose text holds more than ASCII is read once, at the run's start, and loaded again as a UTF-8
// copy: listed only, and shown in place of the file once MPlayer answers for it if the file was what it
// showed. A file that cannot be read or copied, or that MPlayer refuses the copy of, stays as it was.
void StreamControls::CopyFoundSubtitleFiles() {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  // Told of a start from a title in the file before MPlayer's own, the picture is not known yet: the
  // real start comes.
  if (!player.HasVideo()) return;
  for (const player::TSubtitleFile& file : player.SubtitleFiles()) {
    if (std::find(found_looked_at_.begin(), found_looked_at_.end(), file.Filename) != found_looked_at_.end()) continue;
    found_looked_at_.push_back(file.Filename);
    // A name MPlayer's input cannot carry (the copy keeps the file's name).
    if (file.Filename.find_first_of("\r\n") != std::string::npos) continue;
    const std::optional<SubtitleCopy> copy = MakeSubtitleCopyOfAccentedText(file.Filename, SubtitleCopyParent());
    if (!copy) continue;
    if (!player.LoadSubtitleFile(copy->Path, false)) {
      RemoveSubtitleCopy(*copy);
      continue;
    }
    pending_copies_.push_back(*copy);
    copied_names_[copy->Path] = file.Filename;
    found_copies_[copy->Path] = file.Id;
  }
}

void StreamControls::PutCopyInPlace(std::int32_t original, const std::string& copy) {
  player::TMPlayerControl& player = view_.MPlayerControl1;
  const auto& files = player.SubtitleFiles();
  const auto loaded =
      std::find_if(files.rbegin(), files.rend(), [&](const player::TSubtitleFile& f) { return f.Filename == copy; });
  if (loaded == files.rend()) return;
  copy_of_found_[original] = loaded->Id;
  details_stale_ = true;
  // What the user sees stays as it was: the copy shows only where the file showed (with subtitles
  // chosen off, or another chosen meanwhile, nothing changes).
  if (choices_.SubtitleSource == player::kSubtitleSourceFile && choices_.SubtitleFile == original) {
    player.SetSubtitleFile(loaded->Id);
    choices_.SubtitleFile = loaded->Id;
  }
}

// ---- Chapters ----

std::optional<std::ptrdiff_t> StreamControls::CurrentChapterPlace() {
  if (!Running()) return std::nullopt;
  player::TMPlayerControl& player = view_.MPlayerControl1;
  const auto& chapters = player.Chapters();
  if (chapters.empty()) {
    Tell(NoChaptersMessage(player.Filename()));
    return std::nullopt;
  }
  const std::int32_t current = player.CurrentChapter();
  for (std::size_t i = 0; i < chapters.size(); ++i)
    if (chapters[i].Index == current) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

void StreamControls::NextChapter() {
  const std::optional<std::ptrdiff_t> place = CurrentChapterPlace();
  if (!place) return;
  const auto next = static_cast<std::size_t>(*place + 1);
  const std::size_t count = view_.MPlayerControl1.Chapters().size();
  if (next >= count) {
    Tell(NoNextChapterMessage(count));
    return;
  }
  ChooseChapter(next);
}

void StreamControls::PreviousChapter() {
  // In the first chapter, or before MPlayer names one: the first chapter's start.
  if (const std::optional<std::ptrdiff_t> place = CurrentChapterPlace())
    ChooseChapter(static_cast<std::size_t>(std::max<std::ptrdiff_t>(*place - 1, 0)));
}

void StreamControls::ChooseChapter(std::size_t index) {
  if (!Running()) return;
  player::TMPlayerControl& player = view_.MPlayerControl1;
  if (index >= player.Chapters().size()) {
    Tell(NoChaptersMessage(player.Filename()));
    return;
  }
  const player::TChapter chapter = player.Chapters()[index];
  player.SeekChapter(chapter.Index);
  Tell(ChapterMessage(index + 1, chapter));
}

// ---- Frames ----

void StreamControls::StepFrame() {
  if (!Running()) return;
  if (!HasPicture()) {
    Tell(NoPictureMessage(view_.MPlayerControl1.Filename()));
    return;
  }
  view_.MPlayerControl1.StepFrame();
}

// ---- The run ----

const std::string& StreamControls::DetailsText() {
  const std::int32_t chapter = view_.MPlayerControl1.CurrentChapter();
  if (!details_stale_ && chapter == details_chapter_) return details_;
  StreamsNow now;
  now.AudioTrack = CurrentAudioTrack();
  const SubtitleChoice subtitles = CurrentSubtitles();
  if (subtitles.What == SubtitleChoice::Kind::Track) now.SubtitleTrack = subtitles.Index;
  if (subtitles.What == SubtitleChoice::Kind::File) now.SubtitleFile = subtitles.Index;
  now.Chapter = chapter;
  const player::TMPlayerControl& player = view_.MPlayerControl1;
  details_ =
      StreamDetailsText({player.AudioTracks(), player.SubtitleTracks(), SubtitleFiles(), player.Chapters()}, now);
  details_stale_ = false;
  details_chapter_ = chapter;
  return details_;
}

void StreamControls::RunEnded() {
  for (const SubtitleCopy& copy : pending_copies_) RemoveSubtitleCopy(copy);
  pending_copies_.clear();
}

void StreamControls::RunStarting() {
  // The player of the run before is gone, and did not answer for its copies.
  RunEnded();
  copied_names_.clear();
  found_looked_at_.clear();
  found_copies_.clear();
  copy_of_found_.clear();
  details_stale_ = true;
  choices_ = {};
  view_.TrackBarVideo.SetMarks({});
  // The languages chosen last go to MPlayer as its own preferences; with none chosen its command line
  // stays as it is.
  player::TMPlayerControl& player = view_.MPlayerControl1;
  if (!base_arguments_) base_arguments_ = player.StartArguments();
  const std::string arguments = *base_arguments_ + PreferenceArguments(preferences_);
  if (arguments != player.StartArguments()) player.SetStartArguments(arguments);
}

void StreamControls::PlayerStarted() {
  // Once per file: what it plays from the start. The player view asks again after each change.
  view_.MPlayerControl1.QueryStreamChoices();
  CopyFoundSubtitleFiles();
}

void StreamControls::StreamsChanged() {
  details_stale_ = true;
  // The chapter starts on the seek bar, which counts from the file's start time (the track bar does
  // nothing when they are the marks it has).
  const player::TMPlayerControl& player = view_.MPlayerControl1;
  std::vector<double> starts;
  for (const player::TChapter& chapter : player.Chapters())
    starts.push_back(std::max(0.0, static_cast<double>(chapter.Start - player.StartTime())));
  view_.TrackBarVideo.SetMarks(std::move(starts));
  // A change of the lists alone leaves a choice made here as it is until MPlayer answers for it.
  const player::TStreamChoices& answered = view_.MPlayerControl1.StreamChoices();
  auto take = [](auto& mine, const auto& theirs) {
    if (theirs) mine = theirs;
  };
  take(choices_.AudioTrack, answered.AudioTrack);
  take(choices_.SubtitleSource, answered.SubtitleSource);
  take(choices_.SubtitleFile, answered.SubtitleFile);
  take(choices_.SubtitleTrack, answered.SubtitleTrack);
  take(choices_.SubtitlesVisible, answered.SubtitlesVisible);
  take(choices_.SubtitleDelay, answered.SubtitleDelay);
}

}  // namespace app
