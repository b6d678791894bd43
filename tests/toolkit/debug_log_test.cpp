// The debug log's redirect: lines reach the sink in order and unchanged, and each redirect hands the
// lines back to the one it replaced. (That the default writes to standard output is seen by the
// end-to-end tests, which read the program's standard output.)
#include "toolkit/debug_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using toolkit::DebugLn;
using toolkit::TDebugLogRedirect;

TEST(DebugLog, RedirectTakesEachLineUnchangedAndNests) {
  std::vector<std::string> outer;
  std::vector<std::string> inner;
  {
    const TDebugLogRedirect toOuter([&](std::string_view line) { outer.emplace_back(line); });
    DebugLn("ExitStatus=0");
    {
      const TDebugLogRedirect toInner([&](std::string_view line) { inner.emplace_back(line); });
      DebugLn("");
      DebugLn("Set Position to  1.500");
      DebugLn(std::string("a\0b", 3));
    }
    DebugLn("TCustomMPlayerControl.Play ");
  }
  EXPECT_EQ(outer, (std::vector<std::string>{"ExitStatus=0", "TCustomMPlayerControl.Play "}));
  EXPECT_EQ(inner, (std::vector<std::string>{"", "Set Position to  1.500", std::string("a\0b", 3)}));
}

}  // namespace
