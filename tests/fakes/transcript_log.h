#pragma once
// Reads the time-stamped transcript logs of the real MPlayer (fixtures/mplayer/transcripts/*.log).
//
// A row looks like `   0.084 ERR      40 b'...'`: seconds since the start, the kind, and for OUT/ERR the
// byte count and the bytes of one read() as a Python bytes literal. `EXIT raw=N ...` gives the raw wait
// status. A SEND row has the bytes of one command written in the same form, a STDIN row (only in logs that
// watched it) the count of written bytes MPlayer had not read yet. Other kinds (START, NOTE, ...) are kept
// only as their kind name. Header only, so that the fake child and the tests share it without a library.

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fakes {

enum class TRowKind { Out, Err, Exit, Other };

struct TTranscriptRow {
  double seconds = 0;
  TRowKind kind = TRowKind::Other;
  std::string tag;          // the kind as written: "OUT", "SEND", "EXIT", ...
  std::string bytes;        // OUT, ERR and SEND: the decoded bytes
  int rawStatus = -1;       // EXIT: the raw wait status
  std::size_t waiting = 0;  // STDIN: the bytes written and not yet read
};

namespace transcript_detail {

inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline std::string_view NextWord(std::string_view& text) {
  const auto begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(begin);
  const auto end = std::min(text.find(' '), text.size());
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace transcript_detail

// Decodes a Python bytes literal (b'...' or b"...") at the start of `literal`, with the escapes Python's
// repr() writes: \\ \' \" \n \r \t \xNN. Text after the closing quote is ignored. Nothing when malformed.
inline std::optional<std::string> DecodeBytesLiteral(std::string_view literal) {
  if (literal.size() < 3 || literal[0] != 'b' || (literal[1] != '\'' && literal[1] != '"')) return std::nullopt;
  const char quote = literal[1];
  std::string bytes;
  for (std::size_t i = 2; i < literal.size(); ++i) {
    const char c = literal[i];
    if (c == quote) return bytes;
    if (c != '\\') {
      bytes += c;
      continue;
    }
    if (++i >= literal.size()) return std::nullopt;
    switch (literal[i]) {
      case '\\': bytes += '\\'; break;
      case '\'': bytes += '\''; break;
      case '"': bytes += '"'; break;
      case 'n': bytes += '\n'; break;
      case 'r': bytes += '\r'; break;
      case 't': bytes += '\t'; break;
      case 'x': {
        if (i + 2 >= literal.size()) return std::nullopt;
        const int high = transcript_detail::HexDigit(literal[i + 1]);
        const int low = transcript_detail::HexDigit(literal[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return std::nullopt;  // no closing quote
}

// One row of a log; nothing for comment lines, empty lines and rows that do not parse (an OUT/ERR row
// whose literal is malformed or disagrees with its byte count does not parse).
inline std::optional<TTranscriptRow> ParseTranscriptRow(std::string_view line) {
  using namespace transcript_detail;
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  std::string_view rest = line;
  const std::string_view time = NextWord(rest);
  if (time.empty() || time[0] == '#') return std::nullopt;
  const auto seconds = ParseNumber<double>(time);
  const std::string_view tag = NextWord(rest);
  if (!seconds || tag.empty()) return std::nullopt;

  TTranscriptRow row;
  row.seconds = *seconds;
  row.tag = std::string(tag);
  if (tag == "OUT" || tag == "ERR") {
    const auto count = ParseNumber<std::size_t>(NextWord(rest));
    const auto start = rest.find_first_not_of(' ');
    if (!count || start == std::string_view::npos) return std::nullopt;
    auto bytes = DecodeBytesLiteral(rest.substr(start));
    if (!bytes || bytes->size() != *count) return std::nullopt;
    row.kind = tag == "OUT" ? TRowKind::Out : TRowKind::Err;
    row.bytes = std::move(*bytes);
  } else if (tag == "SEND") {
    const auto count = ParseNumber<std::size_t>(NextWord(rest));
    const auto start = rest.find_first_not_of(' ');
    if (count && start != std::string_view::npos) {
      if (auto bytes = DecodeBytesLiteral(rest.substr(start)); bytes && bytes->size() == *count) row.bytes = *bytes;
    }
  } else if (tag == "STDIN") {
    if (const auto waiting = ParseNumber<std::size_t>(NextWord(rest))) row.waiting = *waiting;
  } else if (tag == "EXIT") {
    const std::string_view status = NextWord(rest);
    if (status.substr(0, 4) != "raw=") return std::nullopt;
    const auto raw = ParseNumber<int>(status.substr(4));
    if (!raw) return std::nullopt;
    row.kind = TRowKind::Exit;
    row.rawStatus = *raw;
  }
  return row;
}

// Every row of a log file. Throws when the file cannot be read or an OUT, ERR or EXIT row is malformed,
// so that a broken fixture is noticed instead of replayed short.
inline std::vector<TTranscriptRow> ReadTranscript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read transcript " + path);
  std::vector<TTranscriptRow> rows;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (auto row = ParseTranscriptRow(line)) {
      rows.push_back(std::move(*row));
      continue;
    }
    std::string_view rest = line;
    transcript_detail::NextWord(rest);
    const std::string_view tag = transcript_detail::NextWord(rest);
    if (tag == "OUT" || tag == "ERR" || tag == "EXIT") {
      throw std::runtime_error(path + ":" + std::to_string(number) + ": malformed row");
    }
  }
  return rows;
}

}  // namespace fakes
