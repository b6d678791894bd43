/*
 * Builds the text of the "what is playing" window. AnnouncedStreams marks video or audio once
 * MPlayer's identification lines name them; VideoLine and AudioLine join the known details of each
 * stream with ", "; MediaInfoText writes the file, the duration and one line per stream, then
 * appends StreamDetails unchanged. Details that are zero or empty are left out.
 */
#include "app/logic/media_info.h"

#include <glib.h>

#include <charconv>
#include <cstdint>

#include "app/logic/display_text.h"
#include "app/logic/time_text.h"

namespace app {

namespace {

// Only the text is folded to lower case, so the prefix must already be lower case.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (g_ascii_tolower(text[i]) != prefix[i]) return false;
  return true;
}

// std::to_chars does not depend on the locale, so the decimal point is always "."; for instance 25
// fps with 3 decimals gives "25.000".
std::string Fixed(double value, int decimals) {
  char text[48];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, written.ptr);
}

// MPlayer reports bit rates in bits per second.
std::string KilobitsPerSecond(double bits) { return Fixed(bits / 1000.0, 0) + " kbit/s"; }

// Codec and format names come from the file and MPlayer as they are: shown as valid UTF-8.
void Append(std::string& line, const std::string& part) {
  if (part.empty()) return;
  const std::string shown = ValidUtf8(part);
  // An empty part was already skipped, so the ", " separator only comes between two shown parts.
  line += line.empty() ? shown : ", " + shown;
}

std::string VideoLine(const player::TVideoInfo& video) {
  std::string line;
  Append(line, video.Codec);
  Append(line, video.Format);
  if (video.Width > 0 && video.Height > 0)
    Append(line, std::to_string(video.Width) + "×" + std::to_string(video.Height));
  if (video.Fps > 0.0f) Append(line, Fixed(video.Fps, 3) + " images/s");
  if (video.Bitrate > 0) Append(line, KilobitsPerSecond(video.Bitrate));
  return line;
}

std::string AudioLine(const player::TAudioInfo& audio) {
  std::string line;
  Append(line, audio.Codec);
  Append(line, audio.Format);
  if (audio.Bitrate > 0.0f) Append(line, KilobitsPerSecond(audio.Bitrate));
  if (audio.Channels > 0) Append(line, std::to_string(audio.Channels) + (audio.Channels == 1 ? " canal" : " canaux"));
  if (audio.SampleRate > 0) Append(line, std::to_string(audio.SampleRate) + " Hz");
  return line;
}

}  // namespace

// The flags are only ever set, never cleared here, so calls accumulate over all the lines handed
// in.
void AnnouncedStreams::Take(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (StartsWithNoCase(line, "id_video_id=")) Video = true;
    if (StartsWithNoCase(line, "id_audio_id=")) Audio = true;
  }
}

std::string MediaInfoText(const MediaInfoInput& input) {
  // With no file name the whole text is empty.
  if (input.Filename.empty()) return {};
  std::string text = "Fichier : " + DisplayedFileName(input.Filename) + "\n";
  if (input.Duration > 0.0f) text += "Durée : " + FormatTime(input.Duration) + "\n";
  // An announced stream whose details are still empty gets a placeholder; an unannounced one is
  // said to be absent only once playback began, and before that it has no line.
  const auto stream = [&](const char* caption, bool announced, const std::string& details, const char* none) {
    if (announced) {
      text += std::string(caption) + " : " + (details.empty() ? "(détails pas encore connus)" : details) + "\n";
    } else if (input.Started) {
      text += std::string(caption) + " : " + none + "\n";
    }
  };
  stream("Vidéo", input.Streams.Video, VideoLine(input.Video), "aucune");
  stream("Son", input.Streams.Audio, AudioLine(input.Audio), "aucun");
  return text + input.StreamDetails;
}

}  // namespace app
