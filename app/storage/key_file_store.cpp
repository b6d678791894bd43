#include "app/storage/key_file_store.h"

#include "app/logic/glib_memory.h"
#include "app/storage/open_file.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace app {

namespace {

FileStamp StampOf(const struct stat& st) {
  return FileStamp{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The file at `path` as stat sees it now; a name that leads nowhere has no stamp.
FileStamp StampAt(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return StampOf(st);
}

// Past a file-size limit (ulimit -f) a write kills the program with SIGXFSZ, leaving the new file
// half made; ignored, the write fails with EFBIG and the save fails as on a full disk.
void IgnoreFileSizeSignalOnce() {
  static const bool ignored = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)ignored;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// What an entry that is no regular file is, for the warning.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

}  // namespace

bool FileStamp::operator==(const FileStamp& other) const {
  if (Exists != other.Exists) return false;
  return !Exists || (Device == other.Device && Inode == other.Inode && Size == other.Size &&
                     SameTime(Modified, other.Modified) && SameTime(Changed, other.Changed));
}

StoredKeyFile::StoredKeyFile(std::string path) : path_(std::move(path)) { IgnoreFileSizeSignalOnce(); }

StoredText StoredKeyFile::Read() {
  StoredText result;
  // What is no regular file is not even opened: opening a device may do something of its own.
  struct stat st;
  if (stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    seen_ = StampOf(st);
    result.ReadProblem = std::string("is ") + KindOf(st.st_mode) + ", not a file";
    return result;
  }
  // Not blocking: opening a named pipe would wait for a writer, and the name may have changed into one
  // since. What is read is looked at through the open descriptor, so it is what was looked at.
  const OpenFile file(open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) {
    const int error = errno;
    seen_ = StampAt(path_);
    if (error != ENOENT) result.ReadProblem = std::string("cannot be opened (") + std::strerror(error) + ")";
    return result;
  }
  if (fstat(file.Get(), &st) != 0) {
    result.ReadProblem = std::string("cannot be read (") + std::strerror(errno) + ")";
    return result;
  }
  seen_ = StampOf(st);
  if (!S_ISREG(st.st_mode)) {
    result.ReadProblem = std::string("is ") + KindOf(st.st_mode) + ", not a file";
    return result;
  }
  const auto too_large = [&] {
    result.ReadProblem = "larger than " + std::to_string(kMaxStoredFileBytes / (1024 * 1024)) + " MiB";
    return result;
  };
  if (static_cast<std::size_t>(st.st_size) > kMaxStoredFileBytes) return too_large();
  // Up to one byte past the limit: a file that grew since fstat is refused too, never read on and on.
  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size) + 1);
  char buffer[64 * 1024];
  while (text.size() <= kMaxStoredFileBytes) {
    const ssize_t n = read(file.Get(), buffer, std::min(sizeof buffer, kMaxStoredFileBytes + 1 - text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.ReadProblem = std::string("cannot be read (") + std::strerror(errno) + ")";
      return result;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (text.size() > kMaxStoredFileBytes) return too_large();
  result.Text = std::move(text);
  return result;
}

bool StoredKeyFile::ChangedOnDisk() const { return !(StampAt(path_) == seen_); }

bool StoredKeyFile::Save(const std::string& text) {
  auto cannot_save = [this](const char* reason) {
    if (!said_cannot_save_)
      std::fprintf(stderr, "vidmora: cannot save %s: %s; going on without saving it\n", path_.c_str(), reason);
    said_cannot_save_ = true;
    return false;
  };
  GCharsPtr folder(g_path_get_dirname(path_.c_str()));
  if (g_mkdir_with_parents(folder.get(), 0700) != 0) return cannot_save(std::strerror(errno));
  if (keep_as_bad_) {
    // A rename, not a copy: what could not be read stays byte for byte as it was.
    const std::string bad = path_ + ".bad";
    if (g_rename(path_.c_str(), bad.c_str()) != 0 && errno != ENOENT) return cannot_save(std::strerror(errno));
    keep_as_bad_ = false;
  }
  GError* raw_error = nullptr;
  // g_file_set_contents writes a new file beside the old one, syncs it and renames it over the old;
  // when a write fails, it removes the new file and leaves the old one alone.
  if (!g_file_set_contents(path_.c_str(), text.data(), static_cast<gssize>(text.size()), &raw_error)) {
    GErrorPtr error(raw_error);
    return cannot_save(error->message);
  }
  // What this object wrote is known: the next look at the disk finds it unchanged.
  seen_ = StampAt(path_);
  return true;
}

std::string UnusableFileWarning(const std::string& path, const std::string& problems) {
  return "vidmora: " + path + ": " + problems + "; using the defaults for it, and keeping the file as " + path + ".bad";
}

}  // namespace app
