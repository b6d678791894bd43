// Playlists on disk: the names given to the window (command line, "Ouvrir", a drop) with each playlist
// among them read in its place, and the list saved as a ".m3u8" file.
//
// Reading never waits and never takes more than a bounded amount of memory: only a regular file of at
// most kMostPlaylistBytes is read, opened without blocking. A playlist that names playlists has them
// read in its place too, except one that is already being read (a playlist holding itself, or two
// naming each other): that one is skipped and said.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/logic/playlist_files.h"

namespace app {

// 10,000 entries of long names and titles take a few megabytes.
inline constexpr std::size_t kMostPlaylistBytes = 16 * 1024 * 1024;
// Playlists within playlists, deeper than anyone makes them on purpose.
inline constexpr std::size_t kMostNestedPlaylists = 16;
// Playlists naming the same playlists many times over multiply: what is read stops at these.
inline constexpr std::size_t kMostPlaylistsRead = 1000;
inline constexpr std::size_t kMostListEntries = 100000;

struct ListFromNames {
  std::vector<PlaylistEntry> Entries;  // the files, playlists replaced by their entries
  std::vector<std::string> Problems;   // one sentence for each playlist that could not be read whole
  std::size_t NotLocal = 0;            // entries of the playlists that name no local file
  std::string FirstNotLocal;
  std::size_t PlaylistsRead = 0;

  // What the window says of the problems and of the entries skipped ("" for none): in a few lines.
  std::string Message() const;
};

// `names` (absolute) with each one that names a playlist by its ending replaced by its entries.
ListFromNames ReadNamesAndPlaylists(const std::vector<std::string>& names);

// The list kept when a window closed, read from `path`: its entries (playlists named in it read as
// above) and which was current. A missing file is an empty list with no problem.
struct KeptList {
  ListFromNames List;
  std::size_t Current = 0;
};
KeptList ReadKeptList(const std::string& path);
// Writes the kept list (creating its folder); an empty list removes the file. "" when done, otherwise
// why not.
std::string SaveKeptList(const std::string& path, const std::vector<PlaylistEntry>& entries, std::size_t current);

// Writes the ".m3u8" text of `entries` at `path` through a new file and a rename. Returns "" when
// written, otherwise why it was not (the old file, if any, stays).
std::string SavePlaylist(const std::string& path, const std::vector<PlaylistEntry>& entries);

}  // namespace app
