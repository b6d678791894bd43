// The bounded keeping of MPlayer's lines: two runs, the marks of standard error, the size limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/logic/player_log.h"

namespace {

std::vector<std::string> Lines(const app::PlayerLog& log) { return {log.Lines().begin(), log.Lines().end()}; }

TEST(PlayerLog, KeepsTheCurrentAndThePreviousRunWithStandardErrorMarked) {
  app::PlayerLog log;
  log.StartRun("/a.avi");
  log.AddOutput({"mplayer -slave a.avi", ""});
  log.AddError({"Could not open audio"});
  log.StartRun("/b.avi");
  log.AddOutput({"ID_LENGTH=3.00"});
  EXPECT_EQ(Lines(log), (std::vector<std::string>{"——— /a.avi", "mplayer -slave a.avi", "",
                                                  "[erreur] Could not open audio", "——— /b.avi", "ID_LENGTH=3.00"}));
  // A third run lets the first go, newest last.
  log.StartRun("/c.avi");
  log.AddError({"Exiting"});
  EXPECT_EQ(Lines(log), (std::vector<std::string>{"——— /b.avi", "ID_LENGTH=3.00", "——— /c.avi", "[erreur] Exiting"}));
  EXPECT_EQ(log.Text(), "——— /b.avi\nID_LENGTH=3.00\n——— /c.avi\n[erreur] Exiting\n");
  EXPECT_EQ(log.Added(), 8u);  // every line ever added, the forgotten ones too
}

TEST(PlayerLog, NeverHoldsMoreThanItsLimitAndStillSplitsRunsRight) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> runs;  // each run's output lines
    std::vector<std::string> kept;
  };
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
      EXPECT_LE(log.Lines().size(), 4u) << c.name;
    }
    EXPECT_EQ(Lines(log), c.kept) << c.name;
  }
}

}  // namespace
