// What the program remembers from one run to the next: the window's place and size, the volume and
// mute, the open dialog's folder and file type (the settings file, under $XDG_CONFIG_HOME), and where
// each file played was left (the positions file, under $XDG_STATE_HOME). Every file played also goes
// into the desktop's recent files.
//
// It attaches to the main window from outside, chaining the window's own handlers: reading happens
// once before the window is shown; saving happens when a file stops and when the window is closed,
// never on a timer. With no stored files the window is left exactly as it builds itself.
#pragma once

#include <functional>
#include <string>

#include "app/key_file_store.h"
#include "app/resume_positions.h"
#include "app/settings.h"
#include "toolkit/component.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkDialog GtkDialog;

namespace app {

class TForm1;

struct MemoryFiles {
  std::string Settings;
  std::string Positions;
};

// $XDG_CONFIG_HOME/vidmora/settings.conf and $XDG_STATE_HOME/vidmora/positions.conf, with their defaults.
MemoryFiles DefaultMemoryFiles();

class SessionMemory {
 public:
  // Reads both files and applies the settings to `form`, which must not be shown yet.
  SessionMemory(TForm1& form, MemoryFiles files);
  // Gives the window its own handlers back; the window may outlive this object.
  ~SessionMemory();
  SessionMemory(const SessionMemory&) = delete;
  SessionMemory& operator=(const SessionMemory&) = delete;

 private:
  void ApplySettings();
  void Hook();

  void FilePlays();
  void FileStops();
  void WindowCloses();
  void DialogShown(GtkWidget* dialog);
  void DialogAccepted(GtkWidget* dialog);
  static void OnDialogResponse(GtkDialog* dialog, int response, void* self);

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

  // The window's own handlers, called first by the chained ones and given back on destruction.
  toolkit::TNotifyEvent form_on_close_;
  toolkit::TNotifyEvent player_on_play_;
  std::function<void(toolkit::TObject*, float)> player_on_playing_;
  toolkit::TNotifyEvent player_on_stop_;
  std::function<void(GtkWidget*)> dialog_on_show_;
};

}  // namespace app
