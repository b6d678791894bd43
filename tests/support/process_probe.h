// Looking at a child process from a test without disturbing it.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

#include "tests/support/file_read.h"

namespace testsupport {

// True once someone (the control's reaper) has collected the child: it is then no longer our child.
// WNOWAIT leaves a child that has ended but is not collected as it is, so this never collects it itself.
inline bool Collected(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

// The state letter of /proc/<pid>/stat ('R', 'S', 'T', 'Z', ...), or 0 when there is no such process.
inline char ProcessState(pid_t pid) {
  const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '\0' : stat[close + 2];
}

}  // namespace testsupport
