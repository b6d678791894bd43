// MPlayer's command line: the argument list the control starts it with, the splitting of the
// user's extra start words, and the one-line rendering used in debug and feedback lines.
// Pure functions: no GTK, no I/O.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace player {

// Everything the argument list is formed from.
struct LaunchSettings {
  std::int32_t Volume = 0;
  std::uint64_t WindowId = 0;  // X window id of the video surface
  std::string StartArguments;  // extra words, split by SplitStartArguments
  std::string Filename;        // the media file, always the last argument
};

// Splits the extra start words: blanks, tabs, LF and CR separate words outside a quoted stretch;
// a double or single quote opens a stretch that only the same character closes; a word whose first
// and last characters are the same quote loses those two; empty words are dropped.
std::vector<std::string> SplitStartArguments(std::string_view text);

// "-slave -quiet -identify -volume V -vf screenshot -wid ID <extra words> <file>", one element each.
// The file goes as stored, except that a name beginning with "-" gets "./" in front so that MPlayer
// does not take it for an option.
std::vector<std::string> BuildPlayerArguments(const LaunchSettings& settings);

// Joins the arguments by single blanks; an argument holding a blank, a control character or a
// double quote is written inside double quotes with its double quotes doubled; an empty one as nothing.
std::string RenderCommandLine(const std::vector<std::string>& arguments);

}  // namespace player
