// The debug logger: one line on standard output per call, flushed at once because standard output
// is often a pipe (a test, a terminal multiplexer, a log collector) and lines must not wait in a buffer.
#pragma once

#include <string_view>

namespace toolkit {

void DebugLn(std::string_view line);

}  // namespace toolkit
