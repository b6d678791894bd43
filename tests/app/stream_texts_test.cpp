/*
 * Checks the French texts the window builds from MPlayer's stream lists. These are the labels for
 * audio tracks, subtitle tracks, chapters and subtitle files, and the status messages made from
 * them. They also include the subtitle delay message, the refusals when there is nothing to switch
 * to or a subtitle file is refused, and the details listing with the current choices marked. Each
 * test compares the whole string, dashes, guillemets and decimal comma included.
 */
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
  // The first field of TTrack never shows. The number before the dash comes from the first
  // argument, and an empty name drops its dash.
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
  // 3725.9 s is 3600 + 120 + 5.9, so 01:02:05: the fraction is dropped, not rounded up.
  EXPECT_EQ(ChapterLabel(1, TChapter{0, 3725.9f, 4000.0f, ""}), "1 — 01:02:05");
  EXPECT_EQ(ChapterMessage(3, TChapter{2, 4.0f, 6.0f, "Finale"}), "Chapitre 3 — Finale");
  EXPECT_EQ(ChapterMessage(2, TChapter{1, 2.0f, 4.0f, ""}), "Chapitre 2");
}

TEST(StreamTexts, SubtitleFilesShowTheirBaseName) {
  // Only the base name shows, even with a non-ASCII folder in the path.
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
  // 1.25 rounds to +1,3, and -0.04 rounds to zero and loses its sign. NaN and infinity show 0,0,
  // and ±1e30 stop at a million seconds.
  for (const auto& c : cases)
    EXPECT_EQ(SubtitleDelayMessage(c.Seconds), std::string("Décalage des sous-titres : ") + c.Text) << c.Seconds;
}

// The refusals name the file as the window shows file names (its base name, valid UTF-8).
TEST(StreamTexts, RefusalsSayWhyWithTheFilesShownName) {
  using app::SubtitleRefusal;
  EXPECT_EQ(app::NoOtherAudioTrackMessage("/films/Été.mkv"), "Pas d'autre piste audio dans « Été.mkv »");
  EXPECT_EQ(app::NoSubtitlesMessage("film.avi"), "Pas de sous-titres dans « film.avi »");
  EXPECT_EQ(app::NoChaptersMessage("/m/a\xe9.ogg"), "Pas de chapitres dans « a\uFFFD.ogg »");
  EXPECT_EQ(app::NoNextChapterMessage(3), "Chapitre 3 : c'est le dernier");
  EXPECT_EQ(app::NoPictureMessage("/m/song.ogg"), "« song.ogg » n'a pas d'image");
  const struct {
    SubtitleRefusal Why;
    const char* Text;
  } refusals[] = {
      {SubtitleRefusal::LineBreakInName, "le nom du fichier contient un saut de ligne."},
      {SubtitleRefusal::Missing, "« x.srt » est introuvable."},
      {SubtitleRefusal::NoPicture, "« song.ogg » n'a pas d'image."},
      {SubtitleRefusal::Unreadable, "MPlayer ne sait pas lire « x.srt » (est-ce un fichier de sous-titres ?)."},
  };
  // Every reason gets the same subtitle and media paths. Missing and Unreadable quote the
  // subtitle's base name, and NoPicture quotes the media's.
  for (const auto& r : refusals)
    EXPECT_EQ(app::SubtitleLoadRefusedMessage("/s/x.srt", r.Why, "/m/song.ogg"),
              std::string("Sous-titres non chargés : ") + r.Text);
}

TEST(StreamTexts, DetailsListWhatThereIsToChooseAndMarkTheCurrentOnes) {
  player::TStreams streams;
  streams.AudioTracks = {{0, "fra", "Dialogues"}, {1, "eng", ""}};
  streams.SubtitleTracks = {{0, "fre", ""}};
  streams.SubtitleFiles = {{1, "/s/film.en.srt"}};
  streams.Chapters = {{0, 0.0f, 2.0f, "Ouverture"}, {1, 2.0f, 4.0f, ""}};
  app::StreamsNow now;
  now.AudioTrack = 1;
  now.SubtitleFile = 0;
  now.Chapter = 1;
  // StreamsNow holds zero-based positions: AudioTrack 1 marks the second track and SubtitleFile 0
  // marks the first file. The files are listed after the subtitle tracks under one heading.
  EXPECT_EQ(app::StreamDetailsText(streams, now),
            "Pistes audio :\n  1 — fra — Dialogues\n  2 — eng (en cours)\n"
            "Sous-titres :\n  1 — fre\n  film.en.srt (en cours)\n"
            "Chapitres :\n  1 — Ouverture — 00:00:00\n  2 — 00:00:02 (en cours)\n");
  // One audio track is no choice, and a file with nothing to choose adds nothing.
  streams.AudioTracks.pop_back();
  streams.SubtitleTracks.clear();
  streams.SubtitleFiles.clear();
  // A default StreamsNow marks nothing.
  EXPECT_EQ(app::StreamDetailsText(streams, {}), "Chapitres :\n  1 — Ouverture — 00:00:00\n  2 — 00:00:02\n");
  streams.Chapters.clear();
  // Marks in now add no lines when there is nothing to list.
  EXPECT_EQ(app::StreamDetailsText(streams, now), "");
}

}  // namespace
