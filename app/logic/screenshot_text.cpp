/*
 * Recognises MPlayer's line about a screenshot it failed to write by its fixed start and end,
 * ignoring ASCII letter case, and builds the window's French message from the image and folder
 * names.
 */
#include "app/logic/screenshot_text.h"

#include <glib.h>

#include "app/logic/display_text.h"

namespace app {

namespace {

constexpr std::string_view kOpening = "png error opening ";
constexpr std::string_view kForWriting = " for writing!";

// Only `text` is folded to lower case, so `lower` must already be written in lower case.
bool EqualNoCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (g_ascii_tolower(text[i]) != lower[i]) return false;
  return true;
}

}  // namespace

std::optional<std::string> UnwrittenScreenshotName(std::string_view errorLine) {
  // The strict comparison asks for at least one byte of name between the start and the end; a line
  // holding only the two fixed parts gives nothing.
  if (errorLine.size() <= kOpening.size() + kForWriting.size()) return std::nullopt;
  if (!EqualNoCase(errorLine.substr(0, kOpening.size()), kOpening)) return std::nullopt;
  if (!EqualNoCase(errorLine.substr(errorLine.size() - kForWriting.size()), kForWriting)) return std::nullopt;
  return std::string(errorLine.substr(kOpening.size(), errorLine.size() - kOpening.size() - kForWriting.size()));
}

std::string ScreenshotNotWrittenMessage(const std::string& image, const std::string& folder) {
  return "Pas de capture : « " + DisplayedFileName(image) + " » n'a pas pu être écrite dans le dossier « " +
         DisplayedFileName(folder) + " ».";
}

}  // namespace app
