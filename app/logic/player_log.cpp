#include "app/logic/player_log.h"

namespace app {

void PlayerLog::StartRun(const std::string& heading) {
  // Only the previous run stays: everything before the current run's first line goes.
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
  lines_.push_back(std::move(line));
  ++added_;
  while (lines_.size() > max_lines_) {
    lines_.pop_front();
    if (current_run_start_ > 0) --current_run_start_;
  }
}

std::string PlayerLog::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

}  // namespace app
