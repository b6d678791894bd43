#include "app/logic/playlist_files.h"

#include <glib.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "app/logic/display_text.h"
#include "app/logic/glib_memory.h"

namespace app {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         g_ascii_strncasecmp(text.data() + text.size() - end.size(), end.data(), end.size()) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && g_ascii_strncasecmp(text.data(), start.data(), start.size()) == 0;
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Calls `take` with each line of `bytes` (line ends and surrounding blanks removed); lines past the
// bound are counted, not taken.
template <class Take>
void EachLine(std::string_view bytes, PlaylistContent& content, Take take) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.size() > kMostPlaylistLineBytes) {
      ++content.LongLines;
      continue;
    }
    const std::string_view trimmed = Trimmed(line);
    if (!trimmed.empty()) take(trimmed);
  }
}

// The scheme of a URI ("http" of "http://..."); nothing for a name. A single letter is a drive of
// another system's path ("C:\Music\a.mp3"), which names no file here either.
std::optional<std::string_view> SchemeOf(std::string_view entry) {
  const std::size_t colon = entry.find(':');
  if (colon == std::string_view::npos || colon == 0 || !g_ascii_isalpha(entry[0])) return std::nullopt;
  for (std::size_t i = 1; i < colon; ++i)
    if (!g_ascii_isalnum(entry[i]) && entry[i] != '+' && entry[i] != '-' && entry[i] != '.') return std::nullopt;
  return entry.substr(0, colon);
}

// The local file an entry names, or nothing when it names none.
std::optional<std::string> LocalFileOf(std::string_view entry, const std::string& folder) {
  if (const std::optional<std::string_view> scheme = SchemeOf(entry)) {
    if (g_ascii_strncasecmp(scheme->data(), "file", scheme->size()) != 0 || scheme->size() != 4) return std::nullopt;
    gchar* host = nullptr;
    const GCharsPtr name(g_filename_from_uri(std::string(entry).c_str(), &host, nullptr));
    const GCharsPtr host_text(host);
    if (!name) return std::nullopt;
    if (host_text && *host_text && g_ascii_strcasecmp(host_text.get(), "localhost") != 0) return std::nullopt;
    return std::string(name.get());
  }
  // Relative names are the playlist's folder's; "." and ".." are resolved so that the list shows
  // the file's own name.
  const GCharsPtr name(g_canonicalize_filename(std::string(entry).c_str(), folder.c_str()));
  return std::string(name.get());
}

void AddEntry(PlaylistContent& content, std::string_view written, const std::string& folder, std::string title,
              double length) {
  std::optional<std::string> file = LocalFileOf(written, folder);
  if (!file) {
    if (content.NotLocal++ == 0) content.FirstNotLocal = std::string(written);
    return;
  }
  content.Entries.push_back(PlaylistEntry{std::move(*file), std::move(title), length});
}

// A length as written ("123", "-1", "12.5"): negative when it says nothing.
double LengthOf(std::string_view text) {
  const std::string copy(Trimmed(text));
  char* end = nullptr;
  const double value = g_ascii_strtod(copy.c_str(), &end);
  if (end == copy.c_str() || !std::isfinite(value) || value < 0) return -1;
  return value;
}

// "#EXTINF:length[ attributes],title": the title is everything after the first comma that is not
// inside an attribute's quotes, commas and all.
void ReadExtInf(std::string_view info, std::string& title, double& length) {
  bool quoted = false;
  std::size_t comma = std::string_view::npos;
  for (std::size_t i = 0; i < info.size(); ++i) {
    if (info[i] == '"') quoted = !quoted;
    if (info[i] == ',' && !quoted) {
      comma = i;
      break;
    }
  }
  const std::string_view head = info.substr(0, comma);
  length = LengthOf(head.substr(0, head.find_first_of(" \t")));
  title = comma == std::string_view::npos ? std::string() : std::string(Trimmed(info.substr(comma + 1)));
}

void ReadM3u(std::string_view bytes, const std::string& folder, PlaylistContent& content) {
  std::string title;
  double length = -1;
  EachLine(bytes, content, [&](std::string_view line) {
    if (line.front() == '#') {
      if (StartsWithNoCase(line, "#EXTINF:")) ReadExtInf(line.substr(8), title, length);
      return;
    }
    AddEntry(content, line, folder, std::exchange(title, std::string()), std::exchange(length, -1.0));
  });
}

void ReadPls(std::string_view bytes, const std::string& folder, PlaylistContent& content) {
  struct Numbered {
    std::string File;
    std::string Title;
    double Length = -1;
  };
  // By number, as entries may come in any order, and the title before the file.
  std::map<long, Numbered> numbered;
  EachLine(bytes, content, [&](std::string_view line) {
    if (line.front() == '[' || line.front() == ';' || line.front() == '#') return;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    for (const std::string_view field : {"File", "Title", "Length"}) {
      if (!StartsWithNoCase(key, field) || key.size() == field.size()) continue;
      const std::string digits(key.substr(field.size()));
      char* end = nullptr;
      const long number = std::strtol(digits.c_str(), &end, 10);
      if (*end != '\0') return;
      Numbered& entry = numbered[number];
      if (field == "File")
        entry.File = std::string(value);
      else if (field == "Title")
        entry.Title = std::string(value);
      else
        entry.Length = LengthOf(value);
      return;
    }
  });
  for (auto& [number, entry] : numbered)
    if (!entry.File.empty()) AddEntry(content, entry.File, folder, std::move(entry.Title), entry.Length);
}

// Titles go on one line of UTF-8.
std::string OneLineTitle(const std::string& title) {
  std::string text = ValidUtf8(title);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

constexpr std::string_view kCurrentTag = "#X-VIDMORA-CURRENT:";

}  // namespace

std::optional<PlaylistFormat> PlaylistFormatOf(std::string_view fileName) {
  if (EndsWithNoCase(fileName, ".m3u") || EndsWithNoCase(fileName, ".m3u8")) return PlaylistFormat::M3u;
  if (EndsWithNoCase(fileName, ".pls")) return PlaylistFormat::Pls;
  return std::nullopt;
}

PlaylistContent ReadPlaylist(std::string_view bytes, PlaylistFormat format, const std::string& folder) {
  PlaylistContent content;
  // Text holds no NUL byte; a picture, a video or a compressed file renamed holds many.
  if (bytes.find('\0') != std::string_view::npos) {
    content.NotText = true;
    return content;
  }
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (format == PlaylistFormat::Pls)
    ReadPls(bytes, folder, content);
  else
    ReadM3u(bytes, folder, content);
  return content;
}

std::string WriteM3u8(const std::vector<PlaylistEntry>& entries) {
  std::string text = "#EXTM3U\n";
  for (const PlaylistEntry& entry : entries) {
    if (entry.Length >= 0 || !entry.Title.empty()) {
      // Whole seconds, as most readers expect; -1 for a length not known.
      const long seconds = entry.Length >= 0 ? std::lround(entry.Length) : -1;
      text += "#EXTINF:" + std::to_string(seconds) + "," + OneLineTitle(entry.Title) + "\n";
    }
    const bool plain = g_utf8_validate(entry.File.data(), static_cast<gssize>(entry.File.size()), nullptr) &&
                       entry.File.find_first_of("\r\n") == std::string::npos && !entry.File.starts_with('#') &&
                       Trimmed(entry.File).size() == entry.File.size() && !SchemeOf(entry.File);
    if (plain) {
      text += entry.File + "\n";
      continue;
    }
    const GCharsPtr uri(g_filename_to_uri(entry.File.c_str(), nullptr, nullptr));
    // Only a relative name has no URI; the list holds absolute names.
    text += (uri ? std::string(uri.get()) : entry.File) + "\n";
  }
  return text;
}

std::string WriteKeptList(const std::vector<PlaylistEntry>& entries, std::size_t current) {
  std::string text = WriteM3u8(entries);
  // After "#EXTM3U", which readers look for on the first line.
  text.insert(text.find('\n') + 1, std::string(kCurrentTag) + std::to_string(current) + "\n");
  return text;
}

std::size_t KeptListCurrent(std::string_view bytes) {
  PlaylistContent ignored;
  std::size_t current = 0;
  EachLine(bytes, ignored, [&](std::string_view line) {
    if (!line.starts_with(kCurrentTag)) return;
    const std::string digits(line.substr(kCurrentTag.size()));
    char* end = nullptr;
    const unsigned long long value = std::strtoull(digits.c_str(), &end, 10);
    if (end != digits.c_str() && *end == '\0' && digits[0] != '-') current = static_cast<std::size_t>(value);
  });
  return current;
}

}  // namespace app
