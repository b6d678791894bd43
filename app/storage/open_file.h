// A file descriptor of the stored files, closed when it goes: the readers open without blocking (a
// name that became a pipe or a device must not hold the window) and read through it.
#pragma once

#include <unistd.h>

namespace app {

class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace app
