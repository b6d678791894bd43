#include "app/window/session_memory.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <utility>

#include "app/logic/glib_memory.h"
#include "app/logic/time_text.h"
#include "app/window/main_form.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "app/window/recent_files.h"
#include "app/window/stream_controls.h"
#include "app/window/volume_control.h"
#include "toolkit/open_dialog.h"
#include "toolkit/signal_connect.h"

namespace app {

namespace {

std::vector<ScreenArea> Monitors() {
  std::vector<ScreenArea> areas;
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen) return areas;
  for (int i = 0, n = gdk_screen_get_n_monitors(screen); i < n; ++i) {
    GdkRectangle r{};
    gdk_screen_get_monitor_geometry(screen, i, &r);
    areas.push_back(ScreenArea{r.x, r.y, r.width, r.height});
  }
  return areas;
}

int FilterCount(const toolkit::TOpenDialog& dialog) {
  return static_cast<int>(toolkit::ParseFilter(dialog.Filter).size());
}

// Reads a stored file, saying once on standard error what could not be used of it.
template <class Reading, class Read>
Reading ReadStored(StoredKeyFile& file, Read read) {
  const StoredText stored = file.Read();
  Reading reading = read(stored.Text);
  if (!stored.ReadProblem.empty()) reading.Problems.insert(reading.Problems.begin(), stored.ReadProblem);
  if (!reading.Problems.empty()) {
    std::fprintf(stderr, "%s\n", UnusableFileWarning(file.Path(), JoinProblems(reading.Problems)).c_str());
    file.KeepAsBadBeforeSaving();
  }
  return reading;
}

}  // namespace

MemoryFiles DefaultMemoryFiles() {
  return MemoryFiles{std::string(g_get_user_config_dir()) + "/vidmora/settings.conf",
                     std::string(g_get_user_state_dir()) + "/vidmora/positions.conf"};
}

SessionMemory::SessionMemory(TForm1& form, MemoryFiles files)
    : form_(form), settings_file_(std::move(files.Settings)), positions_file_(std::move(files.Positions)) {
  const auto monitors = Monitors();
  const int filters = FilterCount(*form_.OpenDialog1);
  settings_ = ReadStored<SettingsReading>(settings_file_, [&](const std::string& text) {
                return ReadSettings(text, monitors, filters);
              }).Values;
  saved_settings_ = settings_;
  positions_ = ReadStored<PositionsReading>(positions_file_, ReadPositions).Positions;
  ApplySettings();
  form_.Playback().AttachMemory(this);
}

SessionMemory::~SessionMemory() { form_.Playback().AttachMemory(nullptr); }

void SessionMemory::ApplySettings() {
  if (const auto& p = settings_.Place) form_.SetBounds(p->Left, p->Top, p->Width, p->Height);
  if (settings_.Volume) form_.MPlayerControl1->SetVolume(*settings_.Volume);
  if (settings_.Mute) form_.MPlayerControl1->SetMute(*settings_.Mute);
  // The volume scale was set up with the window: it shows what was remembered from the start.
  form_.Volume().ShowVolume();
  // Taken at start-up only: within a run the dialog opens on the file last chosen.
  if (settings_.OpenFilterIndex) form_.OpenDialog1->FilterIndex = *settings_.OpenFilterIndex;
  form_.Streams().SetPreferences({settings_.AudioLanguage, settings_.SubtitleLanguage});
}

void SessionMemory::NotePlaying(const std::string& file) {
  playing_file_ = file;
  last_position_ = 0.0;
  length_ = form_.MPlayerControl1->Duration();
  AddToRecentFiles(playing_file_);
}

void SessionMemory::PlaybackStartedFromBeginning(const std::string& file) { NotePlaying(file); }

void SessionMemory::PlaybackStarted(const std::string& file) {
  player::TMPlayerControl& player = *form_.MPlayerControl1;
  NotePlaying(file);
  const auto left_at = positions_.Find(playing_file_);
  if (!left_at || !WorthResuming(*left_at, length_)) return;
  // Never after the remembered time: what was seen last is seen again.
  player.SetPositionAtOrBefore(static_cast<float>(*left_at));
  last_position_ = *left_at;
  // Shown at once, not only when the player has answered the next time query.
  form_.ShowPosition(static_cast<float>(*left_at));
  // Said, with the way back to the beginning; the next file's start takes it away.
  form_.Features().NoticeBar()->ShowMessage(kResumedAt + FormatWholeTime(*left_at), toolkit::TMessageKind::Info,
                                            {kFromTheBeginning, [this] { FromTheBeginning(); }});
}

void SessionMemory::FromTheBeginning() {
  player::TMPlayerControl& player = *form_.MPlayerControl1;
  form_.Features().NoticeBar()->Dismiss();
  if (!player.IsRunning()) {
    form_.Playback().PlayAgain();
    return;
  }
  player.SetPosition(0.0f);
  last_position_ = 0.0;
  form_.ShowPosition(0.0f);
}

void SessionMemory::Polled(float position) {
  last_position_ = position;
  length_ = form_.MPlayerControl1->Duration();
}

void SessionMemory::RunEnded(const std::string& /*file*/, const player::TPlayerEnd& /*end*/) {
  if (playing_file_.empty()) return;
  RecordLeftPosition();
  playing_file_.clear();
}

void SessionMemory::RecordLeftPosition() {
  // Taken from the file again only when another instance may have saved since this one read or saved
  // it: the positions stay in memory in between. A file that changed into something unusable is said
  // once and kept aside like one found so at start.
  if (positions_file_.ChangedOnDisk()) {
    PositionsReading current = ReadStored<PositionsReading>(positions_file_, ReadPositions);
    if (current.Problems.empty()) positions_ = std::move(current.Positions);
  }
  const ResumePositions before = positions_;
  if (WorthResuming(last_position_, length_))
    positions_.Remember(playing_file_, last_position_);
  else
    // Ended, or left near its start or its end: it starts from the beginning next time.
    positions_.Forget(playing_file_);
  if (positions_.Entries() == before.Entries() && !positions_file_.KeepsAsBad()) return;
  positions_file_.Save(PositionsText(positions_));
}

void SessionMemory::WindowClosing() {
  if (!playing_file_.empty()) {
    RecordLeftPosition();
    playing_file_.clear();
  }
  SaveSettings();
}

void SessionMemory::SaveSettings() {
  Settings now = settings_;
  GtkWidget* window = form_.HandleAllocated() ? form_.Handle() : nullptr;
  const bool normal = window && window->window &&
                      !(gdk_window_get_state(window->window) &
                        (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_ICONIFIED));
  // A maximised or full-screen window keeps the place it had before, not the screen's.
  if (normal) {
    WindowPlace place;
    gtk_window_get_position(GTK_WINDOW(window), &place.Left, &place.Top);
    gtk_window_get_size(GTK_WINDOW(window), &place.Width, &place.Height);
    now.Place = place;
  }
  // The value set, which the next start takes whole, not MPlayer's rounded answer.
  now.Volume = form_.Volume().Level();
  now.Mute = form_.MPlayerControl1->Mute();
  const TrackPreferences& chosen = form_.Streams().Preferences();
  now.AudioLanguage = chosen.AudioLanguage;
  now.SubtitleLanguage = chosen.SubtitleLanguage;
  if (now == saved_settings_ && !settings_file_.KeepsAsBad()) return;
  if (settings_file_.Save(SettingsText(now))) saved_settings_ = now;
}

void SessionMemory::OpenDialogShown(GtkWidget* dialog) {
  // Once a file has been chosen in this run, the dialog opens on it; before, on the remembered folder.
  if (form_.OpenDialog1->FileName.empty() && settings_.OpenFolder)
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), settings_.OpenFolder->c_str());
  // The dialog is destroyed after its run, and the connection with it.
  toolkit::ConnectSignal<&SessionMemory::DialogAnswered>(dialog, "response", this);
}

void SessionMemory::DialogAnswered(GtkDialog* dialog, int response) {
  if (response == GTK_RESPONSE_ACCEPT) DialogAccepted(GTK_WIDGET(dialog));
}

void SessionMemory::DialogAccepted(GtkWidget* dialog) {
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  if (const GCharsPtr folder{gtk_file_chooser_get_current_folder(chooser)}) settings_.OpenFolder = folder.get();
  GSList* filters = gtk_file_chooser_list_filters(chooser);
  const int index = g_slist_index(filters, gtk_file_chooser_get_filter(chooser));
  g_slist_free(filters);
  if (index >= 0) settings_.OpenFilterIndex = index + 1;
}

}  // namespace app
