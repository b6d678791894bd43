// Catching this process's standard error in a test: the warnings and messages that the program writes
// there (not through the debug log) are read back from a file while the capture lives.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "tests/support/file_read.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

// Standard error goes to a file of its own from construction to destruction (or Release).
class StderrCapture {
 public:
  StderrCapture() : path_(dir_.File("stderr")) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~StderrCapture() { Release(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Gives standard error back; what was caught stays readable.
  void Release() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }

  // Everything written so far.
  std::string Text() const {
    std::fflush(stderr);
    return ReadFile(path_);
  }

  // How many of the lines written so far are `line`, or begin with it when `prefix` is set.
  int Count(const std::string& line, bool prefix = false) const {
    std::istringstream in(Text());
    int n = 0;
    for (std::string l; std::getline(in, l);) n += prefix ? l.starts_with(line) : l == line;
    return n;
  }

 private:
  TempDir dir_;
  std::string path_;
  int saved_ = -1;
};

}  // namespace testsupport
