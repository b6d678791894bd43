#include "player/slave_commands.h"

#include "player/numbers.h"
#include "player/output_lines.h"

namespace player {

std::string CommandLineFor(std::string_view command) {
  if (command.empty()) return {};
  std::string line;
  line.reserve(command.size() + 20);
  // Everything that does not itself deal with pausing must leave MPlayer's pause state alone.
  if (LowerAscii(command.substr(0, 4)) != "paus") line += "pausing_keep_force ";
  line += command;
  if (line.back() != '\n') line += '\n';
  return line;
}

namespace {

bool NeedsEscaping(std::string_view name) {
  if (name.empty()) return false;
  if (name.front() == '"' || name.front() == '\'' || name.front() == '\t') return true;
  return name.find_first_of(" \\") != std::string_view::npos;
}

}  // namespace

std::string QuoteIfNeeded(std::string_view name) {
  if (!NeedsEscaping(name)) return std::string(name);
  std::string quoted;
  quoted.reserve(name.size() + 8);
  if (name.back() != '\\') {
    quoted += '"';
    for (const char c : name) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    quoted += '"';
    return quoted;
  }
  for (const char c : name) {
    if (c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted;
}

std::optional<std::string> LoadFileCommand(std::string_view name) {
  // A line end inside the name would end the command early and run the rest as another command.
  if (name.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  return "loadfile " + QuoteIfNeeded(name);
}

std::string LoopCommand(std::int32_t count) { return "loop " + FormatInteger(count); }

std::string SpeedCommand(float rate) { return "set_property speed " + FormatFixed3(rate); }

std::string VolumeCommand(std::int32_t volume) { return "volume " + FormatInteger(volume) + " 1"; }

// The absolute forms: "mute" alone toggles, and the control's idea of the state could drift from
// MPlayer's.
std::string MuteCommand(bool on) { return on ? "mute 1" : "mute 0"; }

std::string SeekCommand(float seconds) { return "pausing_keep seek " + FormatFixed3(seconds) + " 2"; }

std::string RelativeSeekCommand(float seconds) { return "pausing_keep seek " + FormatFixed3(seconds) + " 0"; }

std::string AudioTrackCommand(std::int32_t id) { return "switch_audio " + FormatInteger(id); }

std::string SubtitleTrackCommand(std::int32_t id) { return "sub_demux " + FormatInteger(id); }

std::string SubtitleFileCommand(std::int32_t id) { return "sub_file " + FormatInteger(id); }

std::optional<std::string> SubtitleLoadCommand(std::string_view name) {
  // MPlayer reads an argument that is not there as a command it cannot run; a line end would end the
  // command early and run the rest as another command.
  if (name.empty() || name.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  return "sub_load " + QuoteIfNeeded(name);
}

std::string SubtitleVisibilityCommand(bool visible) { return visible ? "sub_visibility 1" : "sub_visibility 0"; }

std::string SubtitleDelayCommand(float seconds) { return "sub_delay " + FormatFixed3(seconds) + " 1"; }

std::string ChapterSeekCommand(std::int32_t index) {
  return "pausing_keep seek_chapter " + FormatInteger(index) + " 1";
}

std::string StreamQueryCommand(StreamQuery query) { return "get_property " + std::string(StreamQueryProperty(query)); }

}  // namespace player
