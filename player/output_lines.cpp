/*
 * Turns MPlayer's output into classified lines: CutLines splits a read into lines, LowerAscii
 * lowers them, and ClassifyLine parses each lowered line as an ANS_/ID_ answer or a start or
 * screenshot notice. OpensFile picks out the identification answers MPlayer gives while it opens a
 * file. NameEchoes and MarkNameContinuations find the lines that a file name holding a line break
 * spills into, so they can be taken as text. ScreenshotImageName and ScreenshotPath derive the
 * image file a screenshot notice names.
 */
#include "player/output_lines.h"

#include <algorithm>
#include <array>
#include <utility>

namespace player {

// Any CR, LF or CR LF ends a line, and no empty last line follows a final terminator: "a\r\nb\n"
// gives "a", "b", while "a\n\nb" gives "a", "", "b".
std::vector<std::string> CutLines(std::string_view bytes) {
  std::vector<std::string> lines;
  // One counting pass (vectorised by the library) spares the list its regrowth on large reads.
  lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\n' && c != '\r') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;  // CR LF is one line end
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

// Only ASCII A-Z change, so bytes of UTF-8 sequences pass through untouched.
void AssignLowerAscii(std::string& target, std::string_view text) {
  target.assign(text);
  for (char& c : target) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

std::string LowerAscii(std::string_view text) {
  std::string lowered;
  AssignLowerAscii(lowered, text);
  return lowered;
}

namespace {

constexpr std::array<std::pair<std::string_view, AnswerKey>, 23> kKeys{{
    {"time_position", AnswerKey::TimePosition},
    {"volume", AnswerKey::Volume},
    {"video_width", AnswerKey::VideoWidth},
    {"video_height", AnswerKey::VideoHeight},
    {"video_fps", AnswerKey::VideoFps},
    {"video_format", AnswerKey::VideoFormat},
    {"video_codec", AnswerKey::VideoCodec},
    {"video_bitrate", AnswerKey::VideoBitrate},
    {"start_time", AnswerKey::StartTime},
    {"pause", AnswerKey::Pause},
    {"length", AnswerKey::Length},
    {"exit", AnswerKey::Exit},
    {"audio_rate", AnswerKey::AudioRate},
    {"audio_nch", AnswerKey::AudioNch},
    {"audio_format", AnswerKey::AudioFormat},
    {"audio_codec", AnswerKey::AudioCodec},
    {"audio_bitrate", AnswerKey::AudioBitrate},
    {"switch_audio", AnswerKey::SwitchAudio},
    {"sub_source", AnswerKey::SubSource},
    {"sub_file", AnswerKey::SubFile},
    {"sub_demux", AnswerKey::SubDemux},
    {"sub_visibility", AnswerKey::SubVisibility},
    {"sub_delay", AnswerKey::SubDelay},
}};

// Linear scan over the 23 keys; an unknown key gives AnswerKey::Other.
AnswerKey FindKey(std::string_view key) {
  for (const auto& [text, answerKey] : kKeys) {
    if (key == text) return answerKey;
  }
  return AnswerKey::Other;
}

constexpr std::string_view kScreenshotPrefix = "*** screenshot";
// The image name starts two bytes after the prefix: "*** screenshot 'NAME' ***".
constexpr std::size_t kImageNameStart = kScreenshotPrefix.size() + 2;

}  // namespace

// Expects a lowered line, so the exact matches below ignore MPlayer's case. Any other line keeps
// the default Kind.
ClassifiedLine ClassifyLine(std::string_view lowered) {
  ClassifiedLine result;
  const bool answerPrefix = lowered.starts_with("ans_") || lowered.starts_with("id_");
  const std::size_t equals = lowered.find('=');
  // With either prefix in front, a "=" can only stand at position 5 or later, so a prefixed
  // line with a "=" is an answer line.
  if (answerPrefix && equals != std::string_view::npos) {
    // The first "_" is the prefix's own, so the key keeps its inner underscores:
    // "ans_time_position=12.3" gives key "time_position" and value "12.3".
    const std::size_t underscore = lowered.find('_');
    result.Kind = LineKind::Answer;
    result.Identification = lowered.starts_with("id_");
    result.KeyText = lowered.substr(underscore + 1, equals - underscore - 1);
    result.Value = lowered.substr(equals + 1);
    result.Key = FindKey(result.KeyText);
    return result;
  }
  if (lowered == "starting playback...") {
    result.Kind = LineKind::StartingPlayback;
  } else if (lowered.starts_with(kScreenshotPrefix)) {
    result.Kind = LineKind::Screenshot;
  } else if (lowered == "sending vfctrl_screenshot!") {
    result.Kind = LineKind::VfctrlScreenshot;
  }
  return result;
}

bool OpensFile(const ClassifiedLine& line) {
  if (line.Kind != LineKind::Answer || !line.Identification) return false;
  constexpr std::array<std::string_view, 11> kPropertyKeys = {
      "filename",  "demuxer",    "video_format", "video_bitrate", "video_width", "video_height",
      "video_fps", "start_time", "length",       "seekable",      "chapters"};
  const std::string_view key = line.KeyText;
  return key.starts_with("clip_info_") ||
         std::find(kPropertyKeys.begin(), kPropertyKeys.end(), key) != kPropertyKeys.end();
}

// Empty unless the name holds CR or LF. The folder is the name up to its last "/", or "./" without
// one.
std::vector<std::vector<std::string>> NameEchoes(std::string_view name) {
  if (name.find_first_of("\r\n") == std::string_view::npos) return {};
  const std::size_t slash = name.rfind('/');
  const std::string folder =
      slash == std::string_view::npos ? std::string("./") : std::string(name.substr(0, slash + 1));
  std::vector<std::vector<std::string>> echoes;
  for (const std::string& echo :
       {"Playing " + std::string(name) + ".", "Load subtitles in " + folder, "ID_FILENAME=" + std::string(name)}) {
    std::vector<std::string> cut = CutLines(echo);
    // Only echoes that the break really splits into several lines are kept.
    if (cut.size() > 1) echoes.push_back(std::move(cut));
  }
  return echoes;
}

// `text` must have at least one entry per line. Within each match the first line stays a normal
// line, and the scan resumes after the match so that matches never overlap.
void MarkNameContinuations(const std::vector<std::string>& lines, const std::vector<std::vector<std::string>>& echoes,
                           std::vector<bool>& text) {
  for (const std::vector<std::string>& echo : echoes) {
    for (std::size_t i = 0; i + echo.size() <= lines.size(); ++i) {
      if (!std::equal(echo.begin(), echo.end(), lines.begin() + static_cast<std::ptrdiff_t>(i))) continue;
      for (std::size_t k = 1; k < echo.size(); ++k) text[i + k] = true;
      i += echo.size() - 1;
    }
  }
}

// For "*** screenshot 'shot0001.png' ***" the dot is at index 24, so D is 25 and the count is 12,
// giving "shot0001.png" from index 16. Without a dot the count is negative and the result is "".
std::string ScreenshotImageName(std::string_view lowered) {
  const std::size_t dot = lowered.find('.');
  // D is the 1-based position of the first ".", 0 when there is none; the name runs from byte 17
  // to three bytes past the ".", i.e. D - 13 bytes.
  const long long d = dot == std::string_view::npos ? 0 : static_cast<long long>(dot) + 1;
  const long long count = d - 13;
  if (count <= 0 || lowered.size() <= kImageNameStart) return {};
  return std::string(lowered.substr(kImageNameStart, static_cast<std::size_t>(count)));
}

std::string ScreenshotPath(std::string_view workingDir, std::string_view imageName) {
  std::string path(workingDir);
  // A "/" is added unless the folder already ends in "/" or "\"; an empty folder gives "/" + name.
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
  path += imageName;
  return path;
}

}  // namespace player
