// What MPlayer wrote during the current run and the one before: its standard output as the player
// view hands it on, and its standard error, each line marked with where it came from. Bounded: a line
// longer than kPlayerLogMaxLineBytes is cut, with a mark, and the oldest lines go first once
// kPlayerLogMaxLines or kPlayerLogMaxBytes are kept, so a chatty player cannot grow it nor hand the
// log window more text than it lays out at once. Lines are kept as valid UTF-8, whatever MPlayer
// wrote (a file name or a tag in another encoding). Pure.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::size_t kPlayerLogMaxLines = 2000;
// Far above MPlayer's longest lines (a command line with a long file name), far below what freezes a
// text view: one line without a line feed is laid out as one paragraph.
inline constexpr std::size_t kPlayerLogMaxLineBytes = 1000;
inline constexpr std::size_t kPlayerLogMaxBytes = 256 * 1024;
// The mark in front of a line of MPlayer's standard error.
inline constexpr const char* kErrorMark = "[erreur] ";
// Ends a line that was cut, followed by the number of bytes left out: " […] (1000 octets coupés)".
inline constexpr const char* kCutLineMark = " […]";

class PlayerLog {
 public:
  explicit PlayerLog(std::size_t maxLines = kPlayerLogMaxLines, std::size_t maxBytes = kPlayerLogMaxBytes)
      : max_lines_(maxLines), max_bytes_(maxBytes) {}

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
  std::size_t max_bytes_;
  std::deque<std::string> lines_;
  std::size_t bytes_ = 0;              // of the lines kept
  std::size_t current_run_start_ = 0;  // index in lines_ where the current run begins
  std::size_t added_ = 0;
};

// `line` as the log keeps it: valid UTF-8, and cut after at most kPlayerLogMaxLineBytes bytes of it
// (at the start of a character), followed by kCutLineMark and the number of bytes left out.
std::string PlayerLogLine(std::string_view line);

}  // namespace app
