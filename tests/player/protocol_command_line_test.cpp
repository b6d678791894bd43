// MPlayer's command line: splitting the extra start words, the argument list, and its one-line
// rendering for the debug and feedback lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "player/command_line.h"

namespace {

using Words = std::vector<std::string>;

// One row of the split table. Only name reaches the failure output and the generated test name;
// text is the start words as typed in the settings, and words is the exact list
// SplitStartArguments must return.
struct SplitCase {
  const char* name;
  std::string text;
  Words words;
};

// Lets gtest show a failing row by its name instead of dumping the raw bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitStartArgumentsTest : public testing::TestWithParam<SplitCase> {};

// Each row runs through this single body, so the table below holds every rule of the splitter.
TEST_P(SplitStartArgumentsTest, GivesTheWords) {
  EXPECT_EQ(player::SplitStartArguments(GetParam().text), GetParam().words);
}

// Blanks, tabs, CR and LF all separate words, and a run of them counts as one. Quotes are taken
// off only when a whole word starts and ends with the same mark, so "\"a b\"c" stays one word with
// its quotes because text follows the closing mark. An unclosed quote runs to the end and keeps
// its mark. An empty "" or '' gives no word, while a lone " is an ordinary word.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitStartArgumentsTest,
    testing::Values(SplitCase{"MainWindowValue", "-vo x11 -zoom -fs", {"-vo", "x11", "-zoom", "-fs"}},
                    SplitCase{"Empty", "", {}}, SplitCase{"OnlyBlanksAndControls", " \t\r\n  ", {}},
                    SplitCase{"EverySeparatorAndRuns", "a\tb\nc\rd  e", {"a", "b", "c", "d", "e"}},
                    SplitCase{
                        "DoubleQuotedStretchLosesOuterQuotes", "-title \"my  film\" x", {"-title", "my  film", "x"}},
                    SplitCase{"SingleQuotedStretch", "'a \"b' c", {"a \"b", "c"}},
                    SplitCase{"OtherQuoteInsideStays", "\"it's here\"", {"it's here"}},
                    SplitCase{"QuotesInsideAWordStay", "-opt=\"a b\"", {"-opt=\"a b\""}},
                    SplitCase{"QuotedPartThenText", "\"a b\"c", {"\"a b\"c"}},
                    SplitCase{"DifferentOuterQuotesStay", "\"a'", {"\"a'"}},
                    SplitCase{"UnterminatedQuoteRunsToTheEnd", "x \"a b", {"x", "\"a b"}},
                    SplitCase{"EmptyQuotesGiveNoWord", "a \"\" ''", {"a"}}, SplitCase{"LoneQuoteIsAWord", "\"", {"\""}},
                    SplitCase{"NonAsciiKept", "-title été", {"-title", "été"}}),
    [](const testing::TestParamInfo<SplitCase>& test_param) { return std::string(test_param.param.name); });

// One render row: the arguments as handed to the player and the single line shown for them.
struct RenderCase {
  const char* name;
  Words arguments;
  std::string line;
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

class RenderCommandLineTest : public testing::TestWithParam<RenderCase> {};

// The rendered line is only for display, so the quoting rules here need not match those of the
// splitter above.
TEST_P(RenderCommandLineTest, GivesTheLine) {
  EXPECT_EQ(player::RenderCommandLine(GetParam().arguments), GetParam().line);
}

// An argument is wrapped in double quotes when it holds a blank, a double quote or a control
// character, and tab, line feed and DEL all count. An inner double quote is doubled, so a"b
// becomes "a""b". Single quotes, backslashes and non-ASCII bytes stay bare. An empty argument is
// written as nothing, so {"a", ""} still ends with its separating blank.
INSTANTIATE_TEST_SUITE_P(Table, RenderCommandLineTest,
                         testing::Values(RenderCase{"PlainWords", {"-slave", "-quiet"}, "-slave -quiet"},
                                         RenderCase{"NoArguments", {}, ""},
                                         RenderCase{"BlankQuoted", {"-x", "/v/my clip.avi"}, "-x \"/v/my clip.avi\""},
                                         RenderCase{"DoubleQuoteDoubled", {"a\"b"}, "\"a\"\"b\""},
                                         RenderCase{"TabIsAControlCharacter", {"a\tb"}, "\"a\tb\""},
                                         RenderCase{"LineFeedQuoted", {"a\nb"}, "\"a\nb\""},
                                         RenderCase{"DeleteQuoted", {"a\x7f"}, "\"a\x7f\""},
                                         RenderCase{"SingleQuoteAndBackslashPlain", {"it's\\x"}, "it's\\x"},
                                         RenderCase{"Utf8Plain", {"vidéo_日本.mkv"}, "vidéo_日本.mkv"},
                                         RenderCase{"EmptyArgumentWrittenAsNothing", {"a", "", "b"}, "a  b"},
                                         RenderCase{"EmptyLastArgument", {"a", ""}, "a "}),
                         [](const testing::TestParamInfo<RenderCase>& test_param) {
                           return std::string(test_param.param.name);
                         });

// Every start list opens with these nine arguments. Only the volume and the window id vary, and
// they are passed in here as their decimal text.
Words Fixed(const std::string& volume, const std::string& windowId) {
  return {"-slave", "-quiet", "-identify", "-volume", volume, "-vf", "screenshot", "-wid", windowId};
}

// head is taken by value, so the caller's list stays untouched; tail is appended and the joined
// copy is returned.
Words Concat(Words head, const Words& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The rows fill LaunchSettings in brace order: volume, window id, extra start words, then file
// name.
struct ArgumentsCase {
  const char* name;
  player::LaunchSettings settings;
  Words arguments;
};

void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

class BuildPlayerArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(BuildPlayerArgumentsTest, GivesTheList) {
  EXPECT_EQ(player::BuildPlayerArguments(GetParam().settings), GetParam().arguments);
}

// The file name is never split or quoted and always comes last. A name that starts with a dash,
// even a lone "-", gets "./" in front so the player cannot read it as an option, but a dash inside
// a name is left alone. Extra words made only of blanks add nothing. The window id is written
// unsigned, up to 18446744073709551615.
INSTANTIATE_TEST_SUITE_P(
    Table, BuildPlayerArgumentsTest,
    testing::Values(
        ArgumentsCase{"MainWindowStart",
                      {150, 2097196, "-vo x11 -zoom -fs", "/v/my clip.avi"},
                      Concat(Fixed("150", "2097196"), {"-vo", "x11", "-zoom", "-fs", "/v/my clip.avi"})},
        ArgumentsCase{"NegativeVolumeNoExtraWords", {-5, 7, "  ", "a.avi"}, Concat(Fixed("-5", "7"), {"a.avi"})},
        ArgumentsCase{"LargestWindowIdUnsigned",
                      {0, 18446744073709551615ull, "", "a.avi"},
                      Concat(Fixed("0", "18446744073709551615"), {"a.avi"})},
        ArgumentsCase{"EmptyFilenameGivesEmptyLastArgument", {100, 1, "", ""}, Concat(Fixed("100", "1"), {""})},
        ArgumentsCase{
            "FilenameKeptWithoutQuoting", {1, 1, "", "\"q\" b\\c.avi"}, Concat(Fixed("1", "1"), {"\"q\" b\\c.avi"})},
        ArgumentsCase{"DashNameGetsDotSlash", {1, 1, "", "-x.avi"}, Concat(Fixed("1", "1"), {"./-x.avi"})},
        ArgumentsCase{"LoneDashIsAFileHere", {1, 1, "", "-"}, Concat(Fixed("1", "1"), {"./-"})},
        ArgumentsCase{"DashInsideNameUnchanged", {1, 1, "", "a-b.avi"}, Concat(Fixed("1", "1"), {"a-b.avi"})}),
    [](const testing::TestParamInfo<ArgumentsCase>& test_param) { return std::string(test_param.param.name); });

// Joins the two steps. The list built from the main window's settings is rendered, and only the
// file name comes out quoted because it is the only word with a blank.
TEST(RenderCommandLineTest, MainWindowStartShowsTheFileInQuotes) {
  const player::LaunchSettings settings{150, 2097196, "-vo x11 -zoom -fs", "/v/my clip.avi"};
  EXPECT_EQ(player::RenderCommandLine(player::BuildPlayerArguments(settings)),
            "-slave -quiet -identify -volume 150 -vf screenshot -wid 2097196 -vo x11 -zoom -fs "
            "\"/v/my clip.avi\"");
}

}  // namespace
