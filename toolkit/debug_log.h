// The debug logger: one line on standard output per call, flushed at once because standard output
// is often a pipe (a test, a terminal multiplexer, a log collector) and lines must not wait in a buffer.
// A test can send the lines elsewhere for a while (TDebugLogRedirect) instead of redirecting the
// process's standard output.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace toolkit {

void DebugLn(std::string_view line);

// Receives each debug line, without its line feed.
using TDebugSink = std::function<void(std::string_view line)>;

// While it lives, debug lines go to `sink` instead of standard output; on destruction they go back to
// where they went before. Redirects nest. Meant for the main thread, where all debug lines are written.
class TDebugLogRedirect {
 public:
  explicit TDebugLogRedirect(TDebugSink sink);
  ~TDebugLogRedirect();
  TDebugLogRedirect(const TDebugLogRedirect&) = delete;
  TDebugLogRedirect& operator=(const TDebugLogRedirect&) = delete;

 private:
  TDebugSink previous_;
};

}  // namespace toolkit
