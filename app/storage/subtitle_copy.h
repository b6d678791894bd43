// A subtitle file the user loads, or one MPlayer found beside the media file, made readable for
// MPlayer. Started without an option for it, MPlayer shows the accented letters of a subtitle file
// wrong whether the file is UTF-8 or Latin-1, and reads a file right as UTF-8 when its name ends in
// ".utf8" (player/README.md). So the file is read, made UTF-8 when it is not (as Windows-1252, which
// Latin-1 French files fit, or as Latin-1 for the bytes Windows-1252 leaves undefined) and written to
// a copy of that name in a folder of its own; MPlayer loads the copy, which goes once MPlayer has
// answered. MPlayer's command line stays as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The largest subtitle file copied; a larger one is loaded as it is.
inline constexpr std::size_t kMaxSubtitleCopyBytes = 8u << 20;

// The bytes of a subtitle file as UTF-8: as they are when they are UTF-8 already, else read as
// Windows-1252 (or Latin-1 when that fails). Pure.
std::string SubtitleTextAsUtf8(std::string_view bytes);

struct SubtitleCopy {
  std::string Path;    // what MPlayer is given: "<folder>/<the file's name>.utf8"
  std::string Folder;  // made for this copy alone
};

// The copy of the subtitle file `name` in a new folder under `parent`; none when the file's name says
// UTF-8 already, or it cannot be read (missing, too large, not a regular file), or the copy cannot be
// written: the file is then given to MPlayer as it is, which says what it makes of it.
std::optional<SubtitleCopy> MakeSubtitleCopy(const std::string& name, const std::string& parent);
// As MakeSubtitleCopy, for a file MPlayer loaded by itself: copied only when its bytes hold more than
// ASCII (letters MPlayer may show wrong); a plain ASCII file, which it shows right, gets none.
std::optional<SubtitleCopy> MakeSubtitleCopyOfAccentedText(const std::string& name, const std::string& parent);
// The folder under which copies are made: the user's runtime folder (GLib falls back to the cache).
std::string SubtitleCopyParent();
// Removes the copy and its folder.
void RemoveSubtitleCopy(const SubtitleCopy& copy);

}  // namespace app
