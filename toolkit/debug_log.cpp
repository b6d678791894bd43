#include "toolkit/debug_log.h"

#include <cstdio>
#include <utility>

namespace toolkit {

namespace {

// Where debug lines go; empty means standard output. Only TDebugLogRedirect changes it.
TDebugSink& CurrentSink() {
  static TDebugSink sink;
  return sink;
}

}  // namespace

void DebugLn(std::string_view line) {
  if (const TDebugSink& sink = CurrentSink()) {
    sink(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

TDebugLogRedirect::TDebugLogRedirect(TDebugSink sink) : previous_(std::exchange(CurrentSink(), std::move(sink))) {}

TDebugLogRedirect::~TDebugLogRedirect() { CurrentSink() = std::move(previous_); }

}  // namespace toolkit
