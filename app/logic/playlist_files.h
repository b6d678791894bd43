// Playlist files as other programs and people write them: ".m3u" (often in the system's old 8-bit
// encoding), ".m3u8" (UTF-8) and ".pls", read from their bytes into local file names, and the list
// written back as ".m3u8". Reading the file itself, and following playlists named inside playlists, is
// app/storage's business. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class PlaylistFormat { M3u, Pls };

// The format a file's name says it has (".m3u", ".m3u8", ".pls", in any case); nothing for a file that
// is no playlist by its name.
std::optional<PlaylistFormat> PlaylistFormatOf(std::string_view fileName);

// A line longer than this is no entry anyone wrote (a file name takes at most 4096 bytes, a file: URI
// three times that, a title a few hundred): it is skipped, and its bytes are never copied.
inline constexpr std::size_t kMostPlaylistLineBytes = 32 * 1024;

struct PlaylistEntry {
  std::string File;    // a local file name, absolute, with the bytes the file system has
  std::string Title;   // as the playlist gives it ("" when none), not necessarily UTF-8
  double Length = -1;  // in seconds; negative when the playlist does not say
  bool operator==(const PlaylistEntry&) const = default;
};

struct PlaylistContent {
  std::vector<PlaylistEntry> Entries;  // in the playlist's order
  std::size_t NotLocal = 0;            // entries naming no local file (http:, another machine's file:)
  std::string FirstNotLocal;           // the first of them, as written, to tell the user what it was
  std::size_t LongLines = 0;           // lines past kMostPlaylistLineBytes, skipped
  bool NotText = false;                // the bytes are no text at all (nothing else is read then)
};

// The entries of a playlist's bytes. Entries relative to the playlist are resolved against `folder`
// (the playlist's own folder, absolute), file: URIs are decoded; a UTF-8 byte order mark, CRLF line
// ends, blank lines and comments are taken in stride, and "#EXTM3U" may be missing.
PlaylistContent ReadPlaylist(std::string_view bytes, PlaylistFormat format, const std::string& folder);

// The entries as a ".m3u8" file: "#EXTM3U", then for each entry an "#EXTINF:length,title" line (when
// its length or title is known) and its name. A name that is not UTF-8, or holds a line end, is
// written as a file: URI, which any reader turns back into the same bytes; titles are made UTF-8 on
// one line.
std::string WriteM3u8(const std::vector<PlaylistEntry>& entries);

// The list kept from one window to the next: a ".m3u8" file (any reader takes it) whose comment line
// "#X-VIDMORA-CURRENT:n" says which entry was current (from 0).
std::string WriteKeptList(const std::vector<PlaylistEntry>& entries, std::size_t current);
// The current entry a kept list's bytes say; 0 when they say none.
std::size_t KeptListCurrent(std::string_view bytes);

}  // namespace app
