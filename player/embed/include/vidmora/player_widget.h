// Vidmora's player view for other GTK 2 programs: a widget in which MPlayer (run as a child process in
// slave mode) plays a media file, with the playback state and events an embedding program needs.
//
// Call gtk_init before making one, pack Widget() into a container of your own window, and run the GTK
// main loop: the widget polls MPlayer from that loop four times a second while a file plays, and not at
// all otherwise. Everything happens on the GTK thread; handlers are called from the main loop.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace vidmora {

// Play() could not start MPlayer (not found on PATH nor beside the program).
class PlayerNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PlayerWidget {
 public:
  PlayerWidget();
  // Stops a playing file first (OnStop is not called then).
  ~PlayerWidget();
  PlayerWidget(const PlayerWidget&) = delete;
  PlayerWidget& operator=(const PlayerWidget&) = delete;

  // The widget to pack; it belongs to this object and goes with it.
  GtkWidget* Widget();

  // Plays `file` from its start, stopping a file that plays. The widget must be in a shown window.
  // Throws PlayerNotFound when there is no MPlayer to run.
  void Play(const std::string& file);
  void Stop();
  // From Play until the file has ended or Stop.
  bool IsPlaying() const;

  bool Paused() const;
  void SetPaused(bool paused);
  // Seconds; the last position MPlayer reported (or the last one asked for).
  double Position() const;
  void Seek(double seconds);
  // Seconds; not positive until MPlayer has reported the file's length.
  double Length() const;
  // MPlayer's volume, 0 to 100 (more with its software volume).
  int Volume() const;
  void SetVolume(int volume);

  // The MPlayer executable ("mplayer" by default, looked for on PATH) and extra arguments for it.
  void SetPlayerPath(const std::string& path);
  void SetExtraArguments(const std::string& arguments);

  // The file has started playing; its length is known.
  std::function<void()> OnPlay;
  // About four times a second while playing, with the position in seconds.
  std::function<void(double position)> OnPlaying;
  // The file ended or was stopped.
  std::function<void()> OnStop;
  // Lines MPlayer wrote on its standard error.
  std::function<void(const std::vector<std::string>& lines)> OnError;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace vidmora
