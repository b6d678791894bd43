/*
 * Builds the caption shown while a file without pictures plays: the first title tag that survives
 * cleaning, else the file's display name, then the first such artist on a second line. Each line
 * passes through CaptionLine, which makes it valid UTF-8, turns control characters into spaces,
 * trims spaces from both ends and cuts it to kCaptionLineCharacters.
 */
#include "app/logic/sound_only_caption.h"

#include <glib.h>

#include <string_view>

#include "app/logic/display_text.h"
#include "app/logic/glib_memory.h"

namespace app {

namespace {

bool EqualsNoCase(std::string_view text, std::string_view lower) {
  // Byte lengths must match, since only ASCII letters in `text` are lowered before each byte is
  // compared with `lower`, which must already be lowercase.
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i)
    if (g_ascii_tolower(text[i]) != lower[i]) return false;
  return true;
}

// Valid UTF-8, control characters as blanks, no blanks at either end, at most kCaptionLineCharacters
// characters.
std::string CaptionLine(std::string_view text) {
  const std::string valid = ValidUtf8(text);
  std::string line;
  for (const gchar* p = valid.c_str(); *p; p = g_utf8_next_char(p)) {
    if (g_unichar_iscntrl(g_utf8_get_char(p)))
      line += ' ';
    else
      line.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
  }
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  if (static_cast<std::size_t>(g_utf8_strlen(line.c_str(), -1)) <= kCaptionLineCharacters) return line;
  // Cutting at character kCaptionLineCharacters - 1 leaves room for the ellipsis: a 130-character
  // line keeps 119 characters plus "…", 120 in all.
  const gchar* cut = g_utf8_offset_to_pointer(line.c_str(), static_cast<glong>(kCaptionLineCharacters - 1));
  return line.substr(0, static_cast<std::size_t>(cut - line.c_str())) + "…";
}

// The first tag named `lowerName` whose value shows something, as a caption line.
std::string TagLine(const std::vector<player::TClipInfo>& tags, std::string_view lowerName) {
  for (const player::TClipInfo& tag : tags) {
    if (!EqualsNoCase(tag.Name, lowerName)) continue;
    std::string line = CaptionLine(tag.Value);
    if (!line.empty()) return line;
  }
  return {};
}

}  // namespace

std::string SoundOnlyCaption(const std::vector<player::TClipInfo>& tags, const std::string& filename) {
  std::string caption = TagLine(tags, "title");
  if (caption.empty()) caption = CaptionLine(TakeGlibString(g_filename_display_basename(filename.c_str())));
  const std::string artist = TagLine(tags, "artist");
  if (!artist.empty()) caption += "\n" + artist;
  return caption;
}

}  // namespace app
