// What MPlayer wrote during the current run and the one before: its standard output as the player
// view hands it on, and its standard error, each line marked with where it came from. Bounded: the
// oldest lines go first once kPlayerLogMaxLines are kept, so a chatty player cannot grow it. Pure.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace app {

inline constexpr std::size_t kPlayerLogMaxLines = 2000;
// The mark in front of a line of MPlayer's standard error.
inline constexpr const char* kErrorMark = "[erreur] ";

class PlayerLog {
 public:
  explicit PlayerLog(std::size_t maxLines = kPlayerLogMaxLines) : max_lines_(maxLines) {}

  // A new player starts: the run before the previous one is forgotten, and a line tells where the
  // new run begins.
  void StartRun(const std::string& heading);
  void AddOutput(const std::vector<std::string>& lines);
  void AddError(const std::vector<std::string>& lines);

  const std::deque<std::string>& Lines() const { return lines_; }
  // All lines, oldest first, each ended by a line feed.
  std::string Text() const;
  // Counts every line ever added (kept or not): a reader that remembers it sees what is new.
  std::size_t Added() const { return added_; }

 private:
  void Add(std::string line);

  std::size_t max_lines_;
  std::deque<std::string> lines_;
  std::size_t current_run_start_ = 0;  // index in lines_ where the current run begins
  std::size_t added_ = 0;
};

}  // namespace app
