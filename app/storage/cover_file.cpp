#include "app/storage/cover_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/logic/embedded_cover.h"
#include "app/storage/open_file.h"

namespace app {

std::optional<std::string> ReadEmbeddedCover(const std::string& path) {
  // Not blocking on open: a name that is a named pipe would wait for a writer; a device is not read.
  const OpenFile file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (file.Get() < 0 || fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);
  const ReadBytes read = [&](std::uint64_t offset, std::size_t length) {
    std::string bytes;
    if (offset >= fileSize) return bytes;
    // Never more than the file held when it was looked at: a length read from the file cannot make
    // a large buffer for a small file.
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, fileSize - offset)));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got =
          pread(file.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
  };
  return FindEmbeddedCover(read);
}

}  // namespace app
