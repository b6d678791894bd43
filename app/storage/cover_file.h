// The embedded cover of a sound file on disk, read through app/logic/embedded_cover.h. The reads block
// on the disk: run this off the main loop.
#pragma once

#include <optional>
#include <string>

namespace app {

// The picture's bytes; none when `path` is no regular file that can be read, or carries no picture.
std::optional<std::string> ReadEmbeddedCover(const std::string& path);

}  // namespace app
