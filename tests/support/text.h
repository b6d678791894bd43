// Small text helpers the tests share: output split into lines, words quoted for a shell script.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The lines of `text` without their line feeds; a last line without a line feed counts too.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// `text` as one word for /bin/sh: in single quotes, each quote of its own closed, escaped, reopened.
inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace testsupport
