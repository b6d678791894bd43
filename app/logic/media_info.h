// The text of the "what is playing" window: the file, its length and the details of its video and
// sound streams as the player view reports them. The player view keeps some details of the previous
// file (codec names, channels, sample rate) until MPlayer reports new ones, so which streams the
// current file has is taken from MPlayer's identification lines of this run. Pure.
#pragma once

#include <string>
#include <vector>

#include "player/status_walk.h"

namespace app {

// Which streams MPlayer announced since the current player started.
struct AnnouncedStreams {
  bool Video = false;
  bool Audio = false;
  // Takes the lines the player view hands to OnFeedback ("ID_VIDEO_ID=0", "ID_AUDIO_ID=0").
  void Take(const std::vector<std::string>& lines);
};

struct MediaInfoInput {
  std::string Filename;
  float Duration = 0.0f;  // the player view's Duration: positive once known
  bool Started = false;   // playback began: every stream has been announced
  AnnouncedStreams Streams;
  player::TVideoInfo Video;
  player::TAudioInfo Audio;
  // The file's tracks, subtitles and chapters, a line each, put after the streams as they are.
  std::string StreamDetails;
};

// One line per item: "Fichier : ...", "Durée : ...", "Vidéo : ...", "Son : ...". A detail that is not
// known is left out; a stream the file has not is said to be absent once playback began. Always valid
// UTF-8: the file name is shown as GLib displays file names, the details with U+FFFD for bad bytes.
std::string MediaInfoText(const MediaInfoInput& input);

}  // namespace app
