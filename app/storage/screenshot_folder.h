// Where the screenshots of "S" go: a folder named after the program in the user's pictures folder
// (the XDG special folder as GLib knows it), made when missing; the home folder when there is no
// pictures folder or the program's folder cannot be made. MPlayer writes its screenshots into its
// working directory, which it inherits at start, so this folder becomes the program's working
// directory (the player view's ImagePath) before any player starts.
#pragma once

#include <optional>
#include <string>

namespace app {

// The folder's name inside the pictures folder.
inline constexpr const char* kScreenshotFolderName = "Vidmora";

struct ScreenshotFolder {
  std::string Path;     // empty when not even the home folder is a directory
  std::string Warning;  // why the pictures folder was not used, when it exists but cannot hold ours
};

// `pictures` is GLib's pictures folder (none when the user has none), `home` the home folder.
ScreenshotFolder PrepareScreenshotFolder(const std::optional<std::string>& pictures, const std::string& home);
// The same for the user running the program.
ScreenshotFolder PrepareUserScreenshotFolder();

// The short message that names a screenshot written to `file`.
std::string ScreenshotTakenMessage(const std::string& file);
// The message for "S" when no folder could be prepared.
std::string NoScreenshotFolderMessage();

}  // namespace app
