#include "toolkit/debug_log.h"

#include <cstdio>

namespace toolkit {

void DebugLn(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace toolkit
