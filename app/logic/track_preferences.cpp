/*
 * Turns the remembered audio and subtitle languages into MPlayer start words. A language is added
 * only after its characters are checked, so that only a plain language name reaches the command
 * line.
 */
#include "app/logic/track_preferences.h"

#include <algorithm>

namespace app {

bool IsTrackLanguage(std::string_view text) {
  if (text.empty() || text.size() > 16) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

std::string PreferenceArguments(const TrackPreferences& preferences) {
  std::string words;
  if (preferences.AudioLanguage && IsTrackLanguage(*preferences.AudioLanguage))
    words += " -alang " + *preferences.AudioLanguage;
  if (const auto& subtitles = preferences.SubtitleLanguage) {
    // "none" is tested before the language check: it would pass that check, but it must turn
    // subtitles off rather than ask for a track named "none".
    if (*subtitles == kNoSubtitles)
      words += " -nosub -noautosub";
    else if (IsTrackLanguage(*subtitles))
      words += " -slang " + *subtitles;
  }
  return words;
}

}  // namespace app
