/*
 * Sorts a path into a FileOnDisk kind with one stat call.
 */
#include "app/storage/file_on_disk.h"

#include <sys/stat.h>

#include <cerrno>

namespace app {

FileOnDisk LookAtFile(const std::string& path) {
  struct stat st {};
  // A missing name, or a path part that is not a folder, counts as Missing; any other stat error
  // is Unknown.
  if (stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? FileOnDisk::Missing : FileOnDisk::Unknown;
  if (S_ISDIR(st.st_mode)) return FileOnDisk::Folder;
  if (S_ISREG(st.st_mode) && st.st_size == 0) return FileOnDisk::Empty;
  return FileOnDisk::Present;
}

}  // namespace app
