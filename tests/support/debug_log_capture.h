// Catching the debug log in a test: the lines go to the capture instead of standard output.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/debug_log.h"

namespace testsupport {

// Takes every debug line written while it lives. When the running test has failed by the end, the
// lines are printed to standard output, so that what the code logged is seen beside the failure.
class DebugLogCapture {
 public:
  DebugLogCapture() : redirect_([this](std::string_view line) { lines_.emplace_back(line); }) {}
  ~DebugLogCapture() {
    if (!::testing::Test::HasFailure()) return;
    std::printf("---- debug lines of the test ----\n%s----\n", Text().c_str());
    std::fflush(stdout);
  }
  DebugLogCapture(const DebugLogCapture&) = delete;
  DebugLogCapture& operator=(const DebugLogCapture&) = delete;

  // The lines caught so far, in order.
  const std::vector<std::string>& Lines() const { return lines_; }
  // The lines caught so far, each ended by a line feed, as standard output would have had them.
  std::string Text() const {
    std::string text;
    for (const std::string& line : lines_) text.append(line).push_back('\n');
    return text;
  }

 private:
  std::vector<std::string> lines_;
  toolkit::TDebugLogRedirect redirect_;  // declared last: undone before the lines go
};

}  // namespace testsupport
