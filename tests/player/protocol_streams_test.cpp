// The lists of a file's tracks and chapters: the keys of MPlayer's identification lines about them, how a
// line changes the lists, and the chapter a moment lies in.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "player/streams.h"

namespace player {

// PrintTo sits in namespace player so that gtest finds it by argument-dependent lookup and prints
// a failing StreamKey as its field's number and its index.
void PrintTo(const StreamKey& k, std::ostream* os) {
  *os << "{field " << static_cast<int>(k.Field) << " " << k.Index << "}";
}

}  // namespace player

namespace {

using player::StreamField;
using player::StreamKey;
using player::TChapter;
using player::TStreams;
using player::TTrack;

struct KeyCase {
  std::string key;
  // The key expected from ParseStreamKey; the rows for keys that are not MPlayer's expect a
  // value-initialized key ({}).
  StreamKey parsed;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << "'" << c.key << "'"; }

class ParseStreamKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ParseStreamKeyTest, ReadsTheFieldAndItsNumber) {
  EXPECT_EQ(player::ParseStreamKey(GetParam().key), GetParam().parsed);
}

// The largest number taken is nine digits, 999999999; "chapter_1000000000_name" is rejected, as
// ReadStreamId rejects "1000000000".
INSTANTIATE_TEST_SUITE_P(
    Table, ParseStreamKeyTest,
    testing::Values(
        KeyCase{"audio_id", {StreamField::AudioId, 0}}, KeyCase{"aid_0_lang", {StreamField::AudioLanguage, 0}},
        KeyCase{"aid_12_name", {StreamField::AudioName, 12}}, KeyCase{"subtitle_id", {StreamField::SubtitleId, 0}},
        KeyCase{"sid_3_lang", {StreamField::SubtitleLanguage, 3}},
        KeyCase{"sid_1_name", {StreamField::SubtitleName, 1}}, KeyCase{"file_sub_id", {StreamField::FileSubtitleId, 0}},
        KeyCase{"file_sub_filename", {StreamField::FileSubtitleName, 0}},
        KeyCase{"chapter_id", {StreamField::ChapterId, 0}}, KeyCase{"chapter_2_start", {StreamField::ChapterStart, 2}},
        KeyCase{"chapter_2_end", {StreamField::ChapterEnd, 2}},
        KeyCase{"chapter_999999999_name", {StreamField::ChapterName, 999999999}},
        // Not MPlayer's keys: no number, a number it would not print, another field.
        KeyCase{"aid__lang", {}}, KeyCase{"aid_x_lang", {}}, KeyCase{"aid_-1_lang", {}}, KeyCase{"aid_+1_lang", {}},
        KeyCase{"chapter_1000000000_name", {}}, KeyCase{"aid_1_language", {}}, KeyCase{"aid_1lang", {}},
        KeyCase{"aid_1_xlang", {}}, KeyCase{"aid_lang", {}}, KeyCase{"audio_ids", {}}, KeyCase{"chapters", {}},
        KeyCase{"chapter_1_start_", {}}, KeyCase{"vid_0_name", {}}, KeyCase{"AID_0_LANG", {}}, KeyCase{"", {}}));

TEST(ReadStreamIdTest, TakesOnlyDecimalDigits) {
  EXPECT_EQ(player::ReadStreamId("0"), 0);
  EXPECT_EQ(player::ReadStreamId("128"), 128);
  EXPECT_EQ(player::ReadStreamId("999999999"), 999999999);
  // Signs, spaces on either side, hex, a fraction and a ten-digit number all give nullopt.
  for (const char* text : {"", "-1", "+1", " 1", "1 ", "1a", "0x1", "1.0", "1000000000"})
    EXPECT_EQ(player::ReadStreamId(text), std::nullopt) << "'" << text << "'";
}

// Applies the lines in order, each "KEY=VALUE" (KEY lower-cased, VALUE as printed).
TStreams Apply(const std::vector<std::string>& lines, TStreams streams = {}) {
  for (const std::string& line : lines) {
    const std::size_t equals = line.find('=');
    // The result is ignored here. The value is everything after the first '=', so it may itself
    // hold '='.
    player::ApplyStreamLine(streams, player::ParseStreamKey(line.substr(0, equals)), line.substr(equals + 1));
  }
  return streams;
}

TEST(ApplyStreamLineTest, ListsTracksAndChaptersByIdWithTheirTextAsPrinted) {
  // Track 1 is listed before track 0, yet the checks below expect the lists ordered by id. Chapter
  // times come in milliseconds: 2000 becomes 2.0 s and 4500 becomes 4.5 s. "FRA" keeps its case,
  // and "sid_0_name=" gives an empty name.
  const TStreams streams =
      Apply({"audio_id=1", "aid_1_lang=eng", "aid_1_name=Commentary ⏎ Réalisateur", "audio_id=0", "aid_0_lang=FRA",
             "subtitle_id=0", "sid_0_name=", "chapter_id=0", "chapter_0_start=0", "chapter_0_end=2000",
             "chapter_0_name=Ouverture", "chapter_id=1", "chapter_1_start=2000", "chapter_1_end=4500"});
  EXPECT_EQ(streams.AudioTracks, (std::vector<TTrack>{{0, "FRA", ""}, {1, "eng", "Commentary ⏎ Réalisateur"}}));
  EXPECT_EQ(streams.SubtitleTracks, (std::vector<TTrack>{{0, "", ""}}));
  EXPECT_EQ(streams.Chapters, (std::vector<TChapter>{{0, 0.0f, 2.0f, "Ouverture"}, {1, 2.0f, 4.5f, ""}}));
  // No file_sub line is applied here, and ApplyStreamLine lists no subtitle file by itself.
  EXPECT_TRUE(streams.SubtitleFiles.empty()) << "the walk lists subtitle files";
}

TEST(ApplyStreamLineTest, AFieldNeedsItsListedTrackAndAnIdLineListsOnce) {
  TStreams streams = Apply({"audio_id=2", "aid_2_name=first"});
  const TStreams before = streams;
  // Each of these lines returns false and leaves the lists unchanged. They cover a field for an id
  // not yet listed (aid_3, sid_2, chapter_0), a repeated id line (audio_id=2), an id that is not a
  // number (-1, x, empty), and the file_sub keys.
  for (const char* line : {"aid_3_lang=eng", "sid_2_name=x", "chapter_0_start=5", "audio_id=2", "audio_id=-1",
                           "audio_id=x", "chapter_id=", "file_sub_id=0", "file_sub_filename=/s.srt"}) {
    const std::string text = line;
    const std::size_t equals = text.find('=');
    EXPECT_FALSE(
        player::ApplyStreamLine(streams, player::ParseStreamKey(text.substr(0, equals)), text.substr(equals + 1)))
        << line;
  }
  EXPECT_EQ(streams, before);
  // The latest line of a field gives its value.
  EXPECT_TRUE(player::ApplyStreamLine(streams, {StreamField::AudioName, 2}, "second"));
  // Applying the same value again returns false, because the result tells whether the lists
  // changed.
  EXPECT_FALSE(player::ApplyStreamLine(streams, {StreamField::AudioName, 2}, "second"));
  EXPECT_EQ(streams.AudioTracks.front().Name, "second");
}

TEST(ApplyStreamLineTest, AListHoldsAtMostkMaxListedEntries) {
  TStreams streams;
  // Each line lists chapter i. Once kMaxListed entries are held, later ids are dropped, so the
  // last kept index is kMaxListed - 1.
  for (std::size_t i = 0; i < player::kMaxListed + 10; ++i)
    player::ApplyStreamLine(streams, {StreamField::ChapterId, 0}, std::to_string(i));
  EXPECT_EQ(streams.Chapters.size(), player::kMaxListed);
  EXPECT_EQ(streams.Chapters.back().Index, static_cast<std::int32_t>(player::kMaxListed) - 1);
}

TEST(KeepChaptersTest, KeepsThoseBelowTheCount) {
  // The ids 0, 1, 2 and 7 are listed, with 3 to 6 missing.
  TStreams streams = Apply({"chapter_id=0", "chapter_id=1", "chapter_id=2", "chapter_id=7"});
  // A count of 8 removes nothing, so the call returns false.
  EXPECT_FALSE(player::KeepChapters(streams, 8));
  // A count of 3 removes only chapter 7, the one id not below 3.
  EXPECT_TRUE(player::KeepChapters(streams, 3));
  EXPECT_EQ(streams.Chapters.size(), 3u);
  // A count of 0 empties the list.
  EXPECT_TRUE(player::KeepChapters(streams, 0));
  EXPECT_TRUE(streams.Chapters.empty());
}

struct ChapterAtCase {
  float seconds;
  std::int32_t chapter;
};

void PrintTo(const ChapterAtCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class ChapterAtTest : public testing::TestWithParam<ChapterAtCase> {};

// Worked cases from the table below: 0.96 s already counts as chapter 0, which starts at 1 s,
// while 0.9 s gives -1. 3.99 s gives 3, the chapter's Index rather than its place in the list. 600
// s, past the last end, still gives 3.
TEST_P(ChapterAtTest, CountsAsMPlayerDoes) {
  // Chapters 0, 1 and 3 (2 is missing) from 1 s on, as a file may list them.
  const std::vector<TChapter> chapters{{0, 1.0f, 2.0f, ""}, {1, 2.0f, 4.0f, ""}, {3, 4.0f, 6.0f, ""}};
  EXPECT_EQ(player::ChapterAt(chapters, GetParam().seconds), GetParam().chapter);
}

INSTANTIATE_TEST_SUITE_P(Table, ChapterAtTest,
                         testing::Values(ChapterAtCase{0.0f, -1}, ChapterAtCase{0.9f, -1}, ChapterAtCase{0.96f, 0},
                                         ChapterAtCase{1.0f, 0}, ChapterAtCase{1.9f, 0}, ChapterAtCase{1.96f, 1},
                                         ChapterAtCase{2.0f, 1}, ChapterAtCase{3.99f, 3}, ChapterAtCase{5.0f, 3},
                                         ChapterAtCase{600.0f, 3}));

// An empty chapter list gives -1 at any moment.
TEST(ChapterAtTest, NoChaptersNoChapter) { EXPECT_EQ(player::ChapterAt({}, 3.0f), -1); }

}  // namespace
