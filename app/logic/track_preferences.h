// The audio and subtitle languages the user last chose, kept for the next files: MPlayer is asked to
// prefer them through its own start options (-alang, -slang), and subtitles chosen "none" start off
// (-nosub -noautosub: no track of the file and no subtitle file found beside it is shown, one loaded
// by the user still is). With nothing ever chosen, nothing is added to MPlayer's command line. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The subtitle preference of a user who chose none.
inline constexpr std::string_view kNoSubtitles = "none";

struct TrackPreferences {
  std::optional<std::string> AudioLanguage;
  std::optional<std::string> SubtitleLanguage;  // a language, or kNoSubtitles
  friend bool operator==(const TrackPreferences&, const TrackPreferences&) = default;
};

// A language as files name their tracks and MPlayer's options take it ("fra", "en", "pt-BR"): 1 to 16
// ASCII letters, digits or '-'. Anything else a file names is not remembered.
bool IsTrackLanguage(std::string_view text);

// What follows MPlayer's start arguments for `preferences`, each word led by a blank ("" for none).
std::string PreferenceArguments(const TrackPreferences& preferences);

}  // namespace app
