// The grammar of MPlayer's output: cutting bytes into lines and recognising answer,
// identification, start-of-playback and screenshot lines. Pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace player {

// Cuts text into lines at LF, CR or CR LF (one line end). Text after the last line end is a last
// line; a final line end is not followed by an empty line.
std::vector<std::string> CutLines(std::string_view bytes);

// ASCII letters A-Z to a-z; every other byte (UTF-8 included) unchanged.
std::string LowerAscii(std::string_view text);
// The same into an existing string, so that a loop over many lines can reuse one buffer.
void AssignLowerAscii(std::string& target, std::string_view text);

// The keys the control takes, in the order they are matched.
enum class AnswerKey {
  Other,  // any other key, the empty key included
  TimePosition,
  Volume,
  VideoWidth,
  VideoHeight,
  VideoFps,
  VideoFormat,
  VideoCodec,
  VideoBitrate,
  StartTime,
  Pause,
  Length,
  Exit,
  AudioRate,
  AudioNch,
  AudioFormat,
  AudioCodec,
  AudioBitrate,
  // The answers about the file's streams (StreamQuery in player/streams.h).
  SwitchAudio,
  SubSource,
  SubFile,
  SubDemux,
  SubVisibility,
  SubDelay,
};

enum class LineKind {
  Answer,            // "ans_KEY=VALUE" or "id_KEY=VALUE" with the first "=" at position 2 or later
  StartingPlayback,  // "starting playback..."
  Screenshot,        // begins with "*** screenshot"
  VfctrlScreenshot,  // "sending vfctrl_screenshot!"
  Other,
};

// The classification of one lower-cased line. The views point into that line.
struct ClassifiedLine {
  LineKind Kind = LineKind::Other;
  AnswerKey Key = AnswerKey::Other;  // for answers
  bool Identification = false;       // for answers: "id_" in front, not "ans_"
  std::string_view KeyText;          // for answers: between the first "_" and the first "="
  std::string_view Value;            // for answers: everything after the first "="
};

ClassifiedLine ClassifyLine(std::string_view lowered);

// Whether a classified line is one that MPlayer prints once for each file it opens, after all text
// it takes from the file and before "Starting playback...": the clip information, and the file's
// properties from "id_filename=" to "id_chapters=" (less "id_video_aspect=", printed again later).
bool OpensFile(const ClassifiedLine& line);

// The lines into which MPlayer's echoes of the name it was given for a file fall, when the name holds
// a line end: "Playing NAME.", "Load subtitles in FOLDER/" (the name up to its last "/", or "./") and
// "ID_FILENAME=NAME", each cut as CutLines cuts. Empty when the name holds no line end.
std::vector<std::vector<std::string>> NameEchoes(std::string_view name);

// Marks in `text` the lines of `lines` after the first of each run that is a whole echo of the name
// (NameEchoes): MPlayer's own line begins the echo, the rest is the name.
void MarkNameContinuations(const std::vector<std::string>& lines, const std::vector<std::vector<std::string>>& echoes,
                           std::vector<bool>& text);

// The image name of a lower-cased screenshot line: at most D-13 bytes from byte 17, D being the
// 1-based position of the first "." (0 when none); empty when D-13 <= 0.
std::string ScreenshotImageName(std::string_view lowered);

// The working directory with a "/" appended unless it already ends in "/" or "\", then the name.
std::string ScreenshotPath(std::string_view workingDir, std::string_view imageName);

}  // namespace player
