// The window's remembered settings and how they are read from and written to a GLib key file.
// Reading keeps every good value and drops every bad one, naming what it dropped; nothing here
// touches GTK, so the rules are tested without a display.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct WindowPlace {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const WindowPlace&) const = default;
};

// One monitor's area in screen coordinates.
struct ScreenArea {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// A value that is absent was not stored, or was bad: the window keeps its own.
struct Settings {
  std::optional<WindowPlace> Place;
  std::optional<int> Volume;
  // Kept and stored as read until the window has a mute of its own to apply it to.
  std::optional<bool> Mute;
  std::optional<std::string> OpenFolder;  // a local folder, in the file system's encoding
  std::optional<int> OpenFilterIndex;     // counted from 1
  // The languages last chosen for the audio and the subtitles (track_preferences.h).
  std::optional<std::string> AudioLanguage;
  std::optional<std::string> SubtitleLanguage;
  bool operator==(const Settings&) const = default;
};

// Limits of the stored values.
inline constexpr int kMinWindowSide = 100;
inline constexpr int kMaxWindowSide = 16384;
inline constexpr int kMaxVolume = 200;
// How much of the window must lie on one monitor for its place to be kept: enough to grab it.
inline constexpr int kMinVisibleWidth = 64;
inline constexpr int kMinVisibleHeight = 32;

struct SettingsReading {
  Settings Values;
  // One entry per dropped value or per reason the text could not be read at all.
  std::vector<std::string> Problems;
};

// Reads settings from the text of a key file. `monitors` are the screen's monitors, for the window's
// place; `filterCount` is the number of entries the open dialog offers.
SettingsReading ReadSettings(std::string_view keyFileText, const std::vector<ScreenArea>& monitors, int filterCount);

// The key file text of the present values; absent values are left out.
std::string SettingsText(const Settings& settings);

// Whether enough of the window lies on one of the monitors for the user to reach it.
bool PlaceIsReachable(const WindowPlace& place, const std::vector<ScreenArea>& monitors);

// Joins problems into one line.
std::string JoinProblems(const std::vector<std::string>& problems);

}  // namespace app
