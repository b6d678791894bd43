/*
 * Reads and writes the window, player, open dialog and track settings as GLib key file text.
 * ReadSettings parses the text and gives each key to a Reader. The Reader checks the key's range
 * or form and records a "group/key why" problem for each bad one, leaving that setting absent.
 * SettingsText writes only the settings that are set. PlaceIsReachable decides whether a stored
 * window place still overlaps some monitor, and JoinProblems joins the problems into one line.
 */
#include "app/logic/settings.h"

#include "app/logic/glib_memory.h"
#include "app/logic/key_file_text.h"
#include "app/logic/track_preferences.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace app {

namespace {

constexpr const char* kWindowGroup = "Window";
constexpr const char* kPlayerGroup = "Player";
constexpr const char* kOpenDialogGroup = "OpenDialog";
constexpr const char* kTracksGroup = "Tracks";

// Reads the values of one file, noting each bad one.
class Reader {
 public:
  // Keeps a reference to the problems vector, so it must not outlive it; in ReadSettings both are
  // locals.
  Reader(GKeyFile* file, std::vector<std::string>& problems) : file_(file), problems_(problems) {}

  // The error is ignored, so a missing group counts the same as a missing key.
  bool Has(const char* group, const char* key) const { return g_key_file_has_key(file_, group, key, nullptr); }

  // An integer within [min, max]; absent when missing or bad.
  std::optional<int> Integer(const char* group, const char* key, int min, int max) {
    // A missing key is not a problem; the setting just stays absent.
    if (!Has(group, key)) return std::nullopt;
    GError* raw = nullptr;
    const int value = g_key_file_get_integer(file_, group, key, &raw);
    if (raw) {
      GErrorPtr error(raw);
      return Bad(group, key, "not a whole number");
    }
    // With filterCount 3, a Filter of 5 records "OpenDialog/Filter outside 1..3".
    if (value < min || value > max)
      return Bad(group, key, "outside " + std::to_string(min) + ".." + std::to_string(max));
    return value;
  }

  std::optional<bool> Boolean(const char* group, const char* key) {
    if (!Has(group, key)) return std::nullopt;
    GError* raw = nullptr;
    const bool value = g_key_file_get_boolean(file_, group, key, &raw);
    if (raw) {
      GErrorPtr error(raw);
      Bad(group, key, "not true or false");
      return std::nullopt;
    }
    return value;
  }

  // A local file URI, turned back into a file name.
  // A language as track_preferences.h takes it, or `alsoAllowed`; absent when missing or bad.
  std::optional<std::string> Language(const char* group, const char* key, std::string_view alsoAllowed = {}) {
    // A string that cannot be read counts as bad too. `alsoAllowed` is only compared when it is
    // not empty, so the empty default never accepts an empty value.
    if (!Has(group, key)) return std::nullopt;
    GCharsPtr value(g_key_file_get_string(file_, group, key, nullptr));
    if (value && (IsTrackLanguage(value.get()) || (!alsoAllowed.empty() && alsoAllowed == value.get())))
      return std::string(value.get());
    Bad(group, key, "not a language");
    return std::nullopt;
  }

  std::optional<std::string> FileName(const char* group, const char* key) {
    if (!Has(group, key)) return std::nullopt;
    GCharsPtr uri(g_key_file_get_string(file_, group, key, nullptr));
    GCharsPtr name(uri ? g_filename_from_uri(uri.get(), nullptr, nullptr) : nullptr);
    // Reports both a missing string and a URI that g_filename_from_uri cannot decode as bad.
    if (!name) {
      Bad(group, key, "not a local file URI");
      return std::nullopt;
    }
    return std::string(name.get());
  }

  // Returns nullopt so that Integer can return its result directly.
  std::nullopt_t Bad(const char* group, const char* key, const std::string& why) {
    problems_.push_back(std::string(group) + "/" + key + " " + why);
    return std::nullopt;
  }

 private:
  GKeyFile* file_;
  std::vector<std::string>& problems_;
};

}  // namespace

// For a monitor at 0,0 of 1920×1080 and a place at Left 1900 that is 800 wide, right is min(2700,
// 1920) = 1920 and left is 1900. Only 20 pixels show, and that width is compared with
// kMinVisibleWidth. With no overlap the difference is negative, and an empty monitor list always
// gives false.
bool PlaceIsReachable(const WindowPlace& place, const std::vector<ScreenArea>& monitors) {
  return std::any_of(monitors.begin(), monitors.end(), [&](const ScreenArea& m) {
    // 64-bit: the stored numbers may be anywhere in the int range.
    const long long left = std::max<long long>(place.Left, m.Left);
    const long long right =
        std::min<long long>(static_cast<long long>(place.Left) + place.Width, static_cast<long long>(m.Left) + m.Width);
    const long long top = std::max<long long>(place.Top, m.Top);
    const long long bottom =
        std::min<long long>(static_cast<long long>(place.Top) + place.Height, static_cast<long long>(m.Top) + m.Height);
    return right - left >= kMinVisibleWidth && bottom - top >= kMinVisibleHeight;
  });
}

SettingsReading ReadSettings(std::string_view keyFileText, const std::vector<ScreenArea>& monitors, int filterCount) {
  SettingsReading reading;
  if (keyFileText.empty()) return reading;
  const GKeyFilePtr file = ParseKeyFileText(keyFileText, reading.Problems);
  if (!file) return reading;
  Reader reader(file.get(), reading.Problems);
  Settings& s = reading.Values;

  // The place is all four numbers or nothing: half a place is no place.
  const char* sides[] = {"Left", "Top", "Width", "Height"};
  // The Window group is only looked at when some side is there; with none of them there, no
  // problem is noted.
  if (std::any_of(std::begin(sides), std::end(sides), [&](const char* k) { return reader.Has(kWindowGroup, k); })) {
    const auto left = reader.Integer(kWindowGroup, "Left", -kMaxWindowSide * 4, kMaxWindowSide * 4);
    const auto top = reader.Integer(kWindowGroup, "Top", -kMaxWindowSide * 4, kMaxWindowSide * 4);
    const auto width = reader.Integer(kWindowGroup, "Width", kMinWindowSide, kMaxWindowSide);
    const auto height = reader.Integer(kWindowGroup, "Height", kMinWindowSide, kMaxWindowSide);
    if (left && top && width && height) {
      const WindowPlace place{*left, *top, *width, *height};
      if (PlaceIsReachable(place, monitors))
        s.Place = place;
      else
        reading.Problems.push_back(std::string(kWindowGroup) + " place off every screen");
    } else if (!left && !top && !width && !height) {
      // Each missing or bad side has been named, or none was there.
    } else {
      // Names only the sides that are absent; a side that was present but bad was already named by
      // Integer.
      for (std::size_t i = 0; i < 4; ++i)
        if (!reader.Has(kWindowGroup, sides[i])) reader.Bad(kWindowGroup, sides[i], "missing");
    }
  }
  s.Volume = reader.Integer(kPlayerGroup, "Volume", 0, kMaxVolume);
  s.Mute = reader.Boolean(kPlayerGroup, "Mute");
  if (auto folder = reader.FileName(kOpenDialogGroup, "Folder")) {
    // Checks the file system when reading: a folder that was deleted or replaced by a file is
    // dropped with a problem.
    if (g_file_test(folder->c_str(), G_FILE_TEST_IS_DIR))
      s.OpenFolder = std::move(*folder);
    else
      reader.Bad(kOpenDialogGroup, "Folder", "no longer a folder");
  }
  // std::max keeps the range at 1..1 when filterCount is 0 or negative.
  s.OpenFilterIndex = reader.Integer(kOpenDialogGroup, "Filter", 1, std::max(1, filterCount));
  s.AudioLanguage = reader.Language(kTracksGroup, "Audio");
  // kNoSubtitles is accepted as well as any track language.
  s.SubtitleLanguage = reader.Language(kTracksGroup, "Subtitles", kNoSubtitles);
  return reading;
}

std::string SettingsText(const Settings& settings) {
  GKeyFilePtr file(g_key_file_new());
  // All four sides are written together, to match the all-or-nothing reading.
  if (const auto& p = settings.Place) {
    g_key_file_set_integer(file.get(), kWindowGroup, "Left", p->Left);
    g_key_file_set_integer(file.get(), kWindowGroup, "Top", p->Top);
    g_key_file_set_integer(file.get(), kWindowGroup, "Width", p->Width);
    g_key_file_set_integer(file.get(), kWindowGroup, "Height", p->Height);
  }
  if (settings.Volume) g_key_file_set_integer(file.get(), kPlayerGroup, "Volume", *settings.Volume);
  if (settings.Mute) g_key_file_set_boolean(file.get(), kPlayerGroup, "Mute", *settings.Mute);
  if (settings.OpenFolder) {
    // As a URI: key file values are UTF-8, file names need not be.
    if (GCharsPtr uri{g_filename_to_uri(settings.OpenFolder->c_str(), nullptr, nullptr)})
      g_key_file_set_string(file.get(), kOpenDialogGroup, "Folder", uri.get());
  }
  if (settings.OpenFilterIndex)
    g_key_file_set_integer(file.get(), kOpenDialogGroup, "Filter", *settings.OpenFilterIndex);
  if (settings.AudioLanguage) g_key_file_set_string(file.get(), kTracksGroup, "Audio", settings.AudioLanguage->c_str());
  if (settings.SubtitleLanguage)
    g_key_file_set_string(file.get(), kTracksGroup, "Subtitles", settings.SubtitleLanguage->c_str());
  return KeyFileText(file.get());
}

std::string JoinProblems(const std::vector<std::string>& problems) {
  std::string line;
  // {"a", "b"} gives "a, b", and no problems give "".
  for (const std::string& p : problems) line += (line.empty() ? "" : ", ") + p;
  return line;
}

}  // namespace app
