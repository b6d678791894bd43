/*
 * Makes a UTF-8 copy of a subtitle file for MPlayer: the file is checked, read whole, converted by
 * SubtitleTextAsUtf8 and written as "<name>.utf8" into a fresh folder made by g_mkdtemp. The two
 * public makers differ only in whether a pure-ASCII file is copied. RemoveSubtitleCopy undoes a
 * copy, and CopyOf calls it itself when the write fails after the folder was made.
 */
#include "app/storage/subtitle_copy.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "app/logic/glib_memory.h"

namespace app {

namespace {

// Compares a lowercased copy, so "Film.UTF8" matches too; such a name is left for MPlayer to read
// as UTF-8.
bool NameSaysUtf8(const std::string& name) {
  const GCharsPtr lowered(g_ascii_strdown(name.c_str(), -1));
  for (const char* ending : {".utf", ".utf8", ".utf-8"})
    if (g_str_has_suffix(lowered.get(), ending)) return true;
  return false;
}

std::optional<std::string> Converted(std::string_view bytes, const char* from) {
  gsize written = 0;
  // g_convert gives no result when a byte does not belong to the source charset; written carries
  // the length, so a NUL inside the text does not cut it short.
  GCharsPtr text(g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", from, nullptr, &written, nullptr));
  if (!text) return std::nullopt;
  return std::string(text.get(), written);
}

}  // namespace

std::string SubtitleTextAsUtf8(std::string_view bytes) {
  if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) return std::string(bytes);
  // Windows-1252 is tried first; it fails on the few bytes it leaves undefined, which Latin-1 then
  // takes.
  if (auto text = Converted(bytes, "WINDOWS-1252")) return *text;
  // Every byte is a Latin-1 character.
  return Converted(bytes, "ISO-8859-1").value_or(std::string(bytes));
}

std::string SubtitleCopyParent() { return g_get_user_runtime_dir(); }

namespace {

bool AllAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

enum class CopyWhen { Always, BeyondAscii };

std::optional<SubtitleCopy> CopyOf(const std::string& name, const std::string& parent, CopyWhen when) {
  if (NameSaysUtf8(name)) return std::nullopt;
  // Only a regular file of a sensible size is read: a FIFO or a device would make the read wait.
  GStatBuf info;
  if (g_stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > kMaxSubtitleCopyBytes)
    return std::nullopt;
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(name.c_str(), &contents, &length, nullptr)) return std::nullopt;
  const GCharsPtr owned(contents);
  // Checked before converting: ASCII reads the same in every charset tried, so such a file needs
  // no copy.
  if (when == CopyWhen::BeyondAscii && AllAscii(std::string_view(contents, length))) return std::nullopt;
  const std::string text = SubtitleTextAsUtf8(std::string_view(contents, length));

  const GCharsPtr pattern(g_build_filename(parent.c_str(), "vidmora-subtitles-XXXXXX", nullptr));
  // g_mkdtemp fills in XXXXXX inside pattern's own buffer, which is why Folder is taken from it
  // only after this call.
  if (!g_mkdtemp(pattern.get())) return std::nullopt;
  SubtitleCopy copy;
  copy.Folder = pattern.get();
  const GCharsPtr base(g_path_get_basename(name.c_str()));
  const GCharsPtr path(g_build_filename(copy.Folder.c_str(), (std::string(base.get()) + ".utf8").c_str(), nullptr));
  copy.Path = path.get();
  if (!g_file_set_contents(copy.Path.c_str(), text.data(), static_cast<gssize>(text.size()), nullptr)) {
    RemoveSubtitleCopy(copy);
    return std::nullopt;
  }
  return copy;
}

}  // namespace

std::optional<SubtitleCopy> MakeSubtitleCopy(const std::string& name, const std::string& parent) {
  return CopyOf(name, parent, CopyWhen::Always);
}

std::optional<SubtitleCopy> MakeSubtitleCopyOfAccentedText(const std::string& name, const std::string& parent) {
  return CopyOf(name, parent, CopyWhen::BeyondAscii);
}

void RemoveSubtitleCopy(const SubtitleCopy& copy) {
  if (!copy.Path.empty()) g_remove(copy.Path.c_str());
  if (!copy.Folder.empty()) g_rmdir(copy.Folder.c_str());
}

}  // namespace app
