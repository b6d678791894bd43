// The texts written to MPlayer's standard input.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "player/slave_commands.h"

namespace {

// One CommandLineFor row: the command text and the exact line expected on MPlayer's standard
// input.
struct LineCase {
  std::string command;
  std::string line;
};

// Line ends are shown as \n and \r so that test names stay on one line.
std::string Visible(const std::string& text) {
  // Every byte except '\n', '\r' and '\t' is copied as it is, so UTF-8 names still print readably.
  std::string shown;
  for (const char c : text) {
    if (c == '\n')
      shown += "\\n";
    else if (c == '\r')
      shown += "\\r";
    else if (c == '\t')
      shown += "\\t";
    else
      shown += c;
  }
  return shown;
}

void PrintTo(const LineCase& c, std::ostream* os) { *os << "'" << Visible(c.command) << "'"; }

class CommandLineForTest : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLineForTest, PrefixesAndEndsTheLine) {
  EXPECT_EQ(player::CommandLineFor(GetParam().command), GetParam().line) << "command '" << GetParam().command << "'";
}

// An empty command gives an empty line. A command whose first four bytes are "paus", in any letter
// case, is sent as it is; any other gets "pausing_keep_force " in front. One trailing '\n' is not
// doubled, while a '\r' or an inner '\n' stays, so "quit\r" ends in "\r\n".
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineForTest,
    testing::Values(LineCase{"", ""}, LineCase{"quit", "pausing_keep_force quit\n"},
                    LineCase{"get_time_pos", "pausing_keep_force get_time_pos\n"}, LineCase{"pause", "pause\n"},
                    LineCase{"PAUSE", "PAUSE\n"}, LineCase{"PaUsE", "PaUsE\n"},
                    LineCase{"pausing_keep seek 2.000 2", "pausing_keep seek 2.000 2\n"},
                    // MPlayer ignores this misspelt prefix, but the rule only looks at "paus".
                    LineCase{"Pausing_keep seek 1 2", "Pausing_keep seek 1 2\n"},
                    LineCase{"pausing_keep_force quit", "pausing_keep_force quit\n"},
                    LineCase{"pau", "pausing_keep_force pau\n"}, LineCase{" pause", "pausing_keep_force  pause\n"},
                    LineCase{"quit\n", "pausing_keep_force quit\n"}, LineCase{"\n", "pausing_keep_force \n"},
                    LineCase{"quit\r", "pausing_keep_force quit\r\n"}, LineCase{"pause\r\n", "pause\r\n"},
                    LineCase{"a\nb", "pausing_keep_force a\nb\n"}));

// One QuoteIfNeeded row: a file name and the text MPlayer must be given for it.
struct QuoteCase {
  std::string name;
  std::string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* os) { *os << "'" << Visible(c.name) << "'"; }

class QuoteIfNeededTest : public testing::TestWithParam<QuoteCase> {};

// A name with no space and no backslash, and not starting with a quote or tab, is kept. Otherwise
// it is wrapped in double quotes, with each '\' and '"' escaped, so a\b c.avi gives "a\\b c.avi".
// A name ending in '\' is not wrapped; instead each space, tab, quote and backslash gets its own
// backslash.
TEST_P(QuoteIfNeededTest, QuotesSoMPlayerReadsTheName) {
  EXPECT_EQ(player::QuoteIfNeeded(GetParam().name), GetParam().quoted) << "name '" << GetParam().name << "'";
}

// Each row was checked against MPlayer 1.5 ("loadfile" of a real file with that name).
INSTANTIATE_TEST_SUITE_P(
    Table, QuoteIfNeededTest,
    testing::Values(QuoteCase{"", ""}, QuoteCase{"/v/clip5.avi", "/v/clip5.avi"},
                    QuoteCase{"/v/vidéo_日本.mkv", "/v/vidéo_日本.mkv"},
                    QuoteCase{"/v/my clip.avi", "\"/v/my clip.avi\""},
                    QuoteCase{"/v/my clip \"quoted\" name.avi", "\"/v/my clip \\\"quoted\\\" name.avi\""},
                    QuoteCase{"a\\b c.avi", "\"a\\\\b c.avi\""}, QuoteCase{"a\\\"b c.avi", "\"a\\\\\\\"b c.avi\""},
                    // Without a blank, a quote inside the name and a tab inside it mean nothing to MPlayer.
                    QuoteCase{"q\"y.avi", "q\"y.avi"}, QuoteCase{"tab\tx.avi", "tab\tx.avi"},
                    // ...but a backslash is always an escape, and a leading quote or tab is a delimiter.
                    QuoteCase{"u\\v.avi", "\"u\\\\v.avi\""}, QuoteCase{"'s.avi", "\"'s.avi\""},
                    QuoteCase{"\"d.avi", "\"\\\"d.avi\""}, QuoteCase{"\tlead.avi", "\"\tlead.avi\""},
                    // A name ending in a backslash cannot be closed by a quote: every special byte is escaped.
                    QuoteCase{"endb\\", "endb\\\\"}, QuoteCase{"endb c\\", "endb\\ c\\\\"},
                    QuoteCase{" sp\\", "\\ sp\\\\"}, QuoteCase{"ta\til c\\", "ta\\\til\\ c\\\\"},
                    QuoteCase{"'q\" \\", "\\'q\\\"\\ \\\\"}));

// A '\n' or '\r' anywhere in the name ends a line on MPlayer's input, so no command is returned
// for it. An empty name is still accepted.
TEST(LoadFileCommandTest, QuotesTheNameAndRefusesLineEnds) {
  EXPECT_EQ(player::LoadFileCommand("/v/clip5.avi"), std::optional<std::string>("loadfile /v/clip5.avi"));
  EXPECT_EQ(player::LoadFileCommand("/v/my clip.avi"), std::optional<std::string>("loadfile \"/v/my clip.avi\""));
  EXPECT_EQ(player::LoadFileCommand(""), std::optional<std::string>("loadfile "));
  EXPECT_EQ(player::LoadFileCommand("a\nb.avi"), std::nullopt);
  EXPECT_EQ(player::LoadFileCommand("a\rb.avi"), std::nullopt);
  EXPECT_EQ(player::LoadFileCommand("a b.avi\n"), std::nullopt);
  // The command text carries no prefix or line end; CommandLineFor adds both.
  EXPECT_EQ(player::CommandLineFor(*player::LoadFileCommand("/v/my clip.avi")),
            "pausing_keep_force loadfile \"/v/my clip.avi\"\n");
}

// Decimal values are written rounded to three places, so 12.3456 gives 12.346. Negative values
// such as -3 and -1 pass into the text unchanged.
TEST(CommandTextTest, NumbersAreWrittenAsMPlayerReadsThem) {
  EXPECT_EQ(player::LoopCommand(2), "loop 2");
  EXPECT_EQ(player::LoopCommand(-1), "loop -1");
  EXPECT_EQ(player::VolumeCommand(80), "volume 80 1");
  EXPECT_EQ(player::VolumeCommand(-3), "volume -3 1");
  EXPECT_EQ(player::MuteCommand(true), "mute 1");
  EXPECT_EQ(player::MuteCommand(false), "mute 0");
  EXPECT_EQ(player::SpeedCommand(1.5f), "set_property speed 1.500");
  EXPECT_EQ(player::SpeedCommand(0.1f), "set_property speed 0.100");
  EXPECT_EQ(player::SpeedCommand(100.0f), "set_property speed 100.000");
  EXPECT_EQ(player::SeekCommand(0.0f), "pausing_keep seek 0.000 2");
  EXPECT_EQ(player::SeekCommand(12.3456f), "pausing_keep seek 12.346 2");
  EXPECT_EQ(player::SeekCommand(2.0f), "pausing_keep seek 2.000 2");
  EXPECT_EQ(player::RelativeSeekCommand(-1.0f), "pausing_keep seek -1.000 0");
}

TEST(SubtitleLoadCommandTest, QuotesTheNameAsLoadfileAndRefusesLineEndsAndNothing) {
  // Each name was loaded by MPlayer 1.5 written so (tests/data/protocol/tracks_mkv_aonull.log and by hand).
  EXPECT_EQ(player::SubtitleLoadCommand("/s/accents-latin1.srt"),
            std::optional<std::string>("sub_load /s/accents-latin1.srt"));
  EXPECT_EQ(player::SubtitleLoadCommand("/s/a \"q\" b.srt"),
            std::optional<std::string>("sub_load \"/s/a \\\"q\\\" b.srt\""));
  // Only a leading quote forces quoting, so a quote after the first byte leaves the name bare.
  EXPECT_EQ(player::SubtitleLoadCommand("/s/'lead.srt"), std::optional<std::string>("sub_load /s/'lead.srt"));
  EXPECT_EQ(player::SubtitleLoadCommand("/s dir/back\\"), std::optional<std::string>("sub_load /s\\ dir/back\\\\"));
  // Unlike LoadFileCommand, an empty name is refused as well as any line end.
  for (const char* name : {"", "a\nb.srt", "a\rb.srt", "/s/x.srt\n", "\r"})
    EXPECT_EQ(player::SubtitleLoadCommand(name), std::nullopt) << "'" << Visible(name) << "'";
}

TEST(CommandTextTest, StreamCommandsAndQueries) {
  EXPECT_EQ(player::AudioTrackCommand(1), "switch_audio 1");
  EXPECT_EQ(player::SubtitleTrackCommand(0), "sub_demux 0");
  EXPECT_EQ(player::SubtitleFileCommand(12), "sub_file 12");
  // kSubtitlesOffCommand is a fixed text, so it is checked as the full line it is sent as.
  EXPECT_EQ(player::CommandLineFor(player::kSubtitlesOffCommand), "pausing_keep_force sub_source -1\n");
  EXPECT_EQ(player::SubtitleVisibilityCommand(false), "sub_visibility 0");
  EXPECT_EQ(player::SubtitleVisibilityCommand(true), "sub_visibility 1");
  EXPECT_EQ(player::SubtitleDelayCommand(0.3f), "sub_delay 0.300 1");
  EXPECT_EQ(player::SubtitleDelayCommand(-1.25f), "sub_delay -1.250 1");
  // A tiny negative delay rounds to zero and is written without a minus sign.
  EXPECT_EQ(player::SubtitleDelayCommand(-0.0001f), "sub_delay 0.000 1");
  // Both seek and step keep a paused player paused, and act at once while paused.
  EXPECT_EQ(player::CommandLineFor(player::ChapterSeekCommand(2)), "pausing_keep seek_chapter 2 1\n");
  EXPECT_EQ(player::CommandLineFor(player::kFrameStepCommand), "pausing_keep frame_step\n");
  using player::StreamQuery;
  const std::vector<std::pair<StreamQuery, std::string>> queries{
      {StreamQuery::AudioTrack, "get_property switch_audio"},
      {StreamQuery::SubtitleSource, "get_property sub_source"},
      {StreamQuery::SubtitleFile, "get_property sub_file"},
      {StreamQuery::SubtitleTrack, "get_property sub_demux"},
      {StreamQuery::SubtitleVisibility, "get_property sub_visibility"},
      {StreamQuery::SubtitleDelay, "get_property sub_delay"}};
  // A new StreamQuery kind fails here until a row is added, before any row is checked.
  ASSERT_EQ(queries.size(), player::kStreamQueryKinds);
  for (const auto& [query, text] : queries) EXPECT_EQ(player::StreamQueryCommand(query), text);
}

TEST(CommandTextTest, FixedCommandsGetTheirLines) {
  // Of the fixed texts, only kPauseCommand starts with "paus", so it alone goes out with no
  // prefix.
  EXPECT_EQ(player::CommandLineFor(player::kPauseCommand), "pause\n");
  EXPECT_EQ(player::CommandLineFor(player::kScreenshotCommand), "pausing_keep_force screenshot 0\n");
  EXPECT_EQ(player::CommandLineFor(player::kQuitCommand), "pausing_keep_force quit\n");
  EXPECT_EQ(player::CommandLineFor(player::kTimeQuery), "pausing_keep_force get_time_pos\n");
  EXPECT_EQ(player::CommandLineFor(player::kVolumeQuery), "pausing_keep_force get_property volume\n");
  EXPECT_EQ(player::CommandLineFor(player::kPauseQuery), "pausing_keep_force get_property pause\n");
  EXPECT_EQ(player::CommandLineFor(player::SeekCommand(2.0f)), "pausing_keep seek 2.000 2\n");
}

}  // namespace
