#include "app/logic/track_preferences.h"

#include <gtest/gtest.h>

#include "app/logic/settings.h"

namespace {

using app::TrackPreferences;

TEST(RememberedLanguages, OnlyLanguagesAsFilesNameThemGoToMPlayer) {
  const struct {
    TrackPreferences Chosen;
    const char* Words;
  } cases[] = {
      {{}, ""},
      {{"fra", std::nullopt}, " -alang fra"},
      {{std::nullopt, "pt-BR"}, " -slang pt-BR"},
      {{"eng", "none"}, " -alang eng -nosub -noautosub"},
      // Text a file named its track with: never a word of its own on MPlayer's command line.
      {{"fr -vo null", ""}, ""},
      {{"", "en\n"}, ""},
      {{"abcdefghijklmnopq", "été"}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(app::PreferenceArguments(c.Chosen), c.Words);
}

// Kept in the settings file beside the rest; a value no language could be is said and dropped.
TEST(RememberedLanguages, StoredWithTheSettingsAndBadValuesDropped) {
  app::Settings chosen;
  chosen.AudioLanguage = "eng";
  chosen.SubtitleLanguage = "none";
  const app::SettingsReading back = app::ReadSettings(app::SettingsText(chosen), {}, 4);
  EXPECT_TRUE(back.Problems.empty());
  EXPECT_EQ(back.Values.AudioLanguage, "eng");
  EXPECT_EQ(back.Values.SubtitleLanguage, "none");

  const app::SettingsReading bad =
      app::ReadSettings("[Tracks]\nAudio=fr;en\nSubtitles=en g\n[Player]\nVolume=40\n", {}, 4);
  EXPECT_FALSE(bad.Values.AudioLanguage.has_value());
  EXPECT_FALSE(bad.Values.SubtitleLanguage.has_value());
  EXPECT_EQ(bad.Values.Volume, 40);
  EXPECT_EQ(bad.Problems.size(), 2u);
}

}  // namespace
