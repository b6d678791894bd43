// What the program remembers from one run to the next: the window's place and size, the volume and
// mute, the open dialog's folder and file type (the settings file, under $XDG_CONFIG_HOME), and where
// each file played was left (the positions file, under $XDG_STATE_HOME). Every file played also goes
// into the desktop's recent files. A file started where it was left says so in the notice bar, with a
// button that takes it back to its beginning.
//
// It attaches to the main window's playback coordinator from outside, which calls it at its place in
// the order of a run: reading happens once before the window is shown (the positions file again when
// a file stops, only if another instance saved it meanwhile); saving happens when a file stops and
// when the window is closed, never on a timer. With no stored files the window is left
// exactly as it builds itself.
#pragma once

#include <string>

#include "app/logic/resume_positions.h"
#include "app/logic/settings.h"
#include "app/storage/key_file_store.h"
#include "app/window/playback_observer.h"

typedef struct _GtkDialog GtkDialog;

namespace app {

class TForm1;

// The notice of a file started where it was left ("Reprise à 00:41:01"), and its button.
inline constexpr const char* kResumedAt = "Reprise à ";
inline constexpr const char* kFromTheBeginning = "Depuis le début";

struct MemoryFiles {
  std::string Settings;
  std::string Positions;
};

// $XDG_CONFIG_HOME/vidmora/settings.conf and $XDG_STATE_HOME/vidmora/positions.conf, with their defaults.
MemoryFiles DefaultMemoryFiles();

class SessionMemory final : public PlaybackMemory {
 public:
  // Reads both files, applies the settings to `form`, which must not be shown yet, and attaches to
  // its playback coordinator.
  SessionMemory(TForm1& form, MemoryFiles files);
  // Detaches from the coordinator; the window may outlive this object.
  ~SessionMemory();
  SessionMemory(const SessionMemory&) = delete;
  SessionMemory& operator=(const SessionMemory&) = delete;

 private:
  void PlaybackStarted(const std::string& file) override;
  void PlaybackStartedFromBeginning(const std::string& file) override;
  void Polled(float position) override;
  void RunEnded(const std::string& file, const player::TPlayerEnd& end) override;
  void OpenDialogShown(GtkWidget* dialog) override;
  void WindowClosing() override;

  void ApplySettings();
  // Notes the file that started playing: its length, and the desktop's recent files.
  void NotePlaying(const std::string& file);
  // The resume notice's button: the file plays from its beginning (started again if it has ended).
  void FromTheBeginning();
  void DialogAccepted(GtkWidget* dialog);
  void DialogAnswered(GtkDialog* dialog, int response);

  // Notes where the playing file was left (or forgets it) and saves the positions file.
  void RecordLeftPosition();
  void SaveSettings();

  TForm1& form_;
  StoredKeyFile settings_file_;
  StoredKeyFile positions_file_;
  Settings settings_;        // as the window has them now (the window's place and volume taken on saving)
  Settings saved_settings_;  // as the settings file holds them
  ResumePositions positions_;

  // The file announced by OnPlay, until it stops; "" when none plays.
  std::string playing_file_;
  double last_position_ = 0.0;
  double length_ = 0.0;
};

}  // namespace app
