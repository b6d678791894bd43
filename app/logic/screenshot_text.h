// What MPlayer says of a screenshot it could not write, and what the window says of it. MPlayer names
// the image it meant to write (in its working directory) on standard error only; without this the
// user learns nothing. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The image name of MPlayer's "PNG Error opening NAME for writing!" (the letter case as MPlayer writes
// it, or any other); nothing for any other line.
std::optional<std::string> UnwrittenScreenshotName(std::string_view errorLine);

// The window's message for a screenshot `image` that could not be written into `folder`.
std::string ScreenshotNotWrittenMessage(const std::string& image, const std::string& folder);

}  // namespace app
