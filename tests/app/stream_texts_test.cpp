#include "app/logic/stream_texts.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using app::ChapterLabel;
using app::ChapterMessage;
using app::SubtitleDelayMessage;
using app::TrackLabel;
using player::TChapter;
using player::TTrack;

TEST(StreamTexts, TrackLabelsLeaveOutWhatTheFileDoesNotName) {
  EXPECT_EQ(TrackLabel(1, TTrack{0, "fra", "Commentaire"}), "1 — fra — Commentaire");
  EXPECT_EQ(TrackLabel(2, TTrack{128, "eng", ""}), "2 — eng");
  EXPECT_EQ(TrackLabel(3, TTrack{5, "", "Director"}), "3 — Director");
  EXPECT_EQ(TrackLabel(4, TTrack{7, "", ""}), "4");
  // Text from the file that is not UTF-8 still makes a label GTK takes.
  EXPECT_EQ(TrackLabel(1, TTrack{0, "fr\xe9", ""}), "1 — fr\uFFFD");
  EXPECT_EQ(app::AudioTrackMessage(2, TTrack{1, "eng", ""}), "Piste audio 2 — eng");
  EXPECT_EQ(app::SubtitleTrackMessage(1, TTrack{0, "fre", "Français"}), "Sous-titres : 1 — fre — Français");
}

TEST(StreamTexts, ChaptersShowTheirNumberNameAndStart) {
  EXPECT_EQ(ChapterLabel(3, TChapter{2, 4.0f, 6.0f, "Finale"}), "3 — Finale — 00:00:04");
  EXPECT_EQ(ChapterLabel(1, TChapter{0, 3725.9f, 4000.0f, ""}), "1 — 01:02:05");
  EXPECT_EQ(ChapterMessage(3, TChapter{2, 4.0f, 6.0f, "Finale"}), "Chapitre 3 — Finale");
  EXPECT_EQ(ChapterMessage(2, TChapter{1, 2.0f, 4.0f, ""}), "Chapitre 2");
}

TEST(StreamTexts, SubtitleFilesShowTheirBaseName) {
  EXPECT_EQ(app::SubtitleFileLabel({0, "/films/Été/film.fr.srt"}), "film.fr.srt");
  EXPECT_EQ(app::SubtitleFileMessage({1, "relative.srt"}), "Sous-titres : relative.srt");
}

TEST(StreamTexts, DelaysInTenthsWithASignAndADecimalComma) {
  const struct {
    float Seconds;
    const char* Text;
  } cases[] = {
      {0.3f, "+0,3 s"},
      {-0.3f, "-0,3 s"},
      {0.0f, "0,0 s"},
      {-0.04f, "0,0 s"},
      {1.25f, "+1,3 s"},
      {-12.0f, "-12,0 s"},
      {std::numeric_limits<float>::quiet_NaN(), "0,0 s"},
      {std::numeric_limits<float>::infinity(), "0,0 s"},
      {1e30f, "+1000000,0 s"},
      {-1e30f, "-1000000,0 s"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SubtitleDelayMessage(c.Seconds), std::string("Décalage des sous-titres : ") + c.Text) << c.Seconds;
}

}  // namespace
