#include "app/logic/player_log.h"

#include "app/logic/display_text.h"

namespace app {

namespace {
bool ContinuesACharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
}  // namespace

std::string PlayerLogLine(std::string_view line) {
  if (line.size() <= kPlayerLogMaxLineBytes) return ValidUtf8(line);
  // Cut where a character begins, so that the last kept character is whole.
  std::size_t keep = kPlayerLogMaxLineBytes;
  for (std::size_t back = 0; back < 4 && keep > 0 && ContinuesACharacter(line[keep]); ++back) --keep;
  return ValidUtf8(line.substr(0, keep)) + kCutLineMark + " (" + std::to_string(line.size() - keep) +
         (line.size() - keep == 1 ? " octet coupé)" : " octets coupés)");
}

void PlayerLog::StartRun(const std::string& heading) {
  // Only the previous run stays: everything before the current run's first line goes.
  for (std::size_t i = 0; i < current_run_start_; ++i) bytes_ -= lines_[i].size();
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(current_run_start_));
  current_run_start_ = lines_.size();
  Add("——— " + heading);
}

void PlayerLog::AddOutput(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Add(line);
}

void PlayerLog::AddError(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Add(kErrorMark + line);
}

void PlayerLog::Add(std::string line) {
  line = PlayerLogLine(line);
  bytes_ += line.size();
  lines_.push_back(std::move(line));
  ++added_;
  // The newest line always stays, whatever the limits.
  while (lines_.size() > 1 && (lines_.size() > max_lines_ || bytes_ > max_bytes_)) {
    bytes_ -= lines_.front().size();
    lines_.pop_front();
    if (current_run_start_ > 0) --current_run_start_;
  }
}

std::string PlayerLog::Text() const {
  std::string text;
  text.reserve(bytes_ + lines_.size());
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

}  // namespace app
