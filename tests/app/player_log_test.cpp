// The bounded keeping of MPlayer's lines: two runs, the marks of standard error, the size limit.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/logic/player_log.h"

namespace {

// Tests a bounded log of an MPlayer session. StartRun writes a "——— " header line for the file,
// and AddOutput and AddError add lines, with "[erreur] " in front of each error line. Only the
// current and the previous run are kept, within a line count and a byte total that can be given to
// the constructor. Lines() gives the kept lines oldest first, Text() joins them with a "\n" after
// each, and Added() counts every line ever added, headers included. Lines copies the kept range
// into a vector so EXPECT_EQ can compare it and print both sides.
std::vector<std::string> Lines(const app::PlayerLog& log) { return {log.Lines().begin(), log.Lines().end()}; }

TEST(PlayerLog, KeepsTheCurrentAndThePreviousRunWithStandardErrorMarked) {
  app::PlayerLog log;
  log.StartRun("/a.avi");
  log.AddOutput({"mplayer -slave a.avi", ""});
  log.AddError({"Could not open audio"});
  log.StartRun("/b.avi");
  log.AddOutput({"ID_LENGTH=3.00"});
  // Both runs are still kept here: the empty output line stays as an empty string, and the error
  // line gets its mark.
  EXPECT_EQ(Lines(log), (std::vector<std::string>{"——— /a.avi", "mplayer -slave a.avi", "",
                                                  "[erreur] Could not open audio", "——— /b.avi", "ID_LENGTH=3.00"}));
  // A third run lets the first go, newest last.
  log.StartRun("/c.avi");
  log.AddError({"Exiting"});
  // Run a gave header, two lines and an error, 4 in all; run b gave 2 and run c gave 2, which
  // makes the 8 counted by Added.
  EXPECT_EQ(Lines(log), (std::vector<std::string>{"——— /b.avi", "ID_LENGTH=3.00", "——— /c.avi", "[erreur] Exiting"}));
  // The last line also ends with "\n".
  EXPECT_EQ(log.Text(), "——— /b.avi\nID_LENGTH=3.00\n——— /c.avi\n[erreur] Exiting\n");
  EXPECT_EQ(log.Added(), 8u);  // every line ever added, the forgotten ones too
}

// A limit of 4 lines is taken from the oldest end, even when that cuts a run's header or the
// current run itself.
TEST(PlayerLog, NeverHoldsMoreThanItsLimitAndStillSplitsRunsRight) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> runs;  // each run's output lines
    std::vector<std::string> kept;
  };
  // Each run adds its header first. "the previous run cut" has 4 lines then 3 more, 7 in all, and
  // the newest 4 keep "3" but lose run one's header. In "a run after an overflowing one" the third
  // run pushes out the first run entirely.
  const std::vector<Case> cases = {
      {"one long run", {{"1", "2", "3", "4", "5", "6"}}, {"3", "4", "5", "6"}},
      {"the previous run cut", {{"1", "2", "3"}, {"4", "5"}}, {"3", "——— run", "4", "5"}},
      {"the current run alone fills it", {{"1"}, {"2", "3", "4", "5"}}, {"2", "3", "4", "5"}},
      {"a run after an overflowing one", {{"1", "2", "3", "4", "5"}, {"6"}, {"7"}}, {"——— run", "6", "——— run", "7"}},
  };
  for (const Case& c : cases) {
    app::PlayerLog log(4);
    for (const auto& run : c.runs) {
      log.StartRun("run");
      log.AddOutput(run);
      // This is checked after every run, so the limit holds at each step and not only at the end.
      EXPECT_LE(log.Lines().size(), 4u) << c.name;
    }
    EXPECT_EQ(Lines(log), c.kept) << c.name;
  }
}

TEST(PlayerLog, KeepsLinesShortAndValidAndItsTextBounded) {
  // A line of exactly the most bytes allowed, used as the edge in the cases below.
  const std::string limit(app::kPlayerLogMaxLineBytes, 'x');
  struct Case {
    const char* name;
    std::string line;
    std::string kept;
  };
  // In "a character across the limit" the line is limit−1 bytes, then "é" (2 bytes), then "!", so
  // limit+2 bytes. Cutting at the limit would split "é", so the cut comes before it: limit−1 bytes
  // are kept and 3 are reported. A byte that is not UTF-8 and a NUL each become U+FFFD.
  const std::vector<Case> cases = {
      {"a line of MPlayer's", "ID_VIDEO_CODEC=ffodivx", "ID_VIDEO_CODEC=ffodivx"},
      {"at the limit", limit, limit},
      {"one byte over", limit + "y", limit + " […] (1 octet coupé)"},
      {"ten mebibytes without a line feed", std::string(10 * 1024 * 1024, 'x'),
       limit + " […] (" + std::to_string(10 * 1024 * 1024 - limit.size()) + " octets coupés)"},
      // "é" takes two bytes: cut before it, never inside.
      {"a character across the limit", limit.substr(1) + "é!", limit.substr(1) + " […] (3 octets coupés)"},
      {"a name in Latin-1", "ID_FILENAME=caf\xe9.avi", "ID_FILENAME=caf\uFFFD.avi"},
      {"a NUL byte", std::string("a\0b", 3), "a\uFFFDb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::PlayerLog log;
    log.AddOutput({c.line});
    log.AddError({c.line});
    // The error copy is expected as PlayerLogLine over the mark plus the raw line. The mark
    // therefore counts toward the length before the line is cut.
    EXPECT_EQ(Lines(log), (std::vector<std::string>{c.kept, app::PlayerLogLine(app::kErrorMark + c.line)}));
    // Whatever came in, the joined text must be valid UTF-8.
    EXPECT_TRUE(g_utf8_validate(log.Text().data(), static_cast<gssize>(log.Text().size()), nullptr));
  }

  // Lines of the limit's length: the oldest go once the bytes are over, the newest stays whole.
  app::PlayerLog log(2000, 5 * limit.size());
  log.StartRun("run");
  // The header and the 5 oldest lines go, and no line is cut short to make room.
  log.AddOutput(std::vector<std::string>(10, limit));
  EXPECT_EQ(Lines(log), std::vector<std::string>(5, limit));
  log.StartRun("next");
  // Adding the "next" header pushes the bytes over again, so at least one more old line must go
  // before the header can be the newest line.
  std::size_t bytes = 0;
  for (const std::string& line : log.Lines()) bytes += line.size();
  EXPECT_LE(bytes, 5 * limit.size());
  EXPECT_EQ(log.Lines().back(), "——— next");
  // 10 lines plus 2 headers.
  EXPECT_EQ(log.Added(), 12u);
}

}  // namespace
