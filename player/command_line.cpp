#include "player/command_line.h"

#include <utility>

#include "player/numbers.h"

namespace player {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsQuote(char c) { return c == '"' || c == '\''; }

// A word wholly inside one pair of the same quotes loses them; quotes elsewhere stay.
void AddWord(std::vector<std::string>& words, std::string& word) {
  if (word.size() >= 2 && IsQuote(word.front()) && word.back() == word.front()) {
    word = word.substr(1, word.size() - 2);
  }
  if (!word.empty()) words.push_back(std::move(word));
  word.clear();
}

bool NeedsQuotes(const std::string& argument) {
  for (const char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ' || c == '"' || byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> SplitStartArguments(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  char openQuote = 0;  // the quote that opened the current stretch, 0 outside one
  for (const char c : text) {
    if (openQuote != 0) {
      word += c;
      if (c == openQuote) openQuote = 0;
    } else if (IsSeparator(c)) {
      AddWord(words, word);
    } else {
      if (IsQuote(c)) openQuote = c;
      word += c;
    }
  }
  AddWord(words, word);
  return words;
}

std::vector<std::string> BuildPlayerArguments(const LaunchSettings& settings) {
  std::vector<std::string> arguments{"-slave",
                                     "-quiet",
                                     "-identify",
                                     "-volume",
                                     FormatInteger(settings.Volume),
                                     "-vf",
                                     "screenshot",
                                     "-wid",
                                     FormatUnsigned(settings.WindowId)};
  for (std::string& word : SplitStartArguments(settings.StartArguments)) {
    arguments.push_back(std::move(word));
  }
  // MPlayer would take a name beginning with "-" as an option ("-" alone even as standard input,
  // which is our command pipe, and "--" does not prevent that). Such a name is always relative, so
  // "./" in front names the same file.
  if (settings.Filename.starts_with('-')) {
    arguments.push_back("./" + settings.Filename);
  } else {
    arguments.push_back(settings.Filename);
  }
  return arguments;
}

std::string RenderCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += ' ';
    const std::string& argument = arguments[i];
    if (!NeedsQuotes(argument)) {
      line += argument;
      continue;
    }
    line += '"';
    for (const char c : argument) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line;
}

}  // namespace player
