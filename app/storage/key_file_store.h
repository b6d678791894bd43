// One file of the program's own (settings, positions) on disk: read whole, kept aside as "NAME.bad"
// when it could not be used, and replaced atomically (a new file, then a rename) so that a kill in
// the middle of a save, or two instances saving at once, leave one whole file.
//
// Reading never waits and never takes more than a small file's worth of memory: only a regular file
// of at most kMaxStoredFileBytes is read; anything else there (a named pipe, a link to a device, a huge
// file) is an unusable file like one that does not parse.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <string>

namespace app {

// 200 remembered files take a few tens of kilobytes, and would fit with names of several thousand
// bytes each; the settings take a few hundred bytes. Parsing a key file this large already costs a
// fraction of a second on the window's thread.
inline constexpr std::size_t kMaxStoredFileBytes = 1024 * 1024;

// What reading a stored file gave.
struct StoredText {
  std::string Text;         // "" when the file is missing or unreadable
  std::string ReadProblem;  // why an existing file could not be read ("" when it could)
};

// One version of a file on disk as its status tells it. Every save through a rename makes a new file,
// and every write changes its times, so another stamp means another content may be there.
struct FileStamp {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  timespec Changed{};
  bool operator==(const FileStamp& other) const;
};

class StoredKeyFile {
 public:
  // The first one makes the process ignore SIGXFSZ, so that a file-size limit fails a save instead of
  // killing the program.
  explicit StoredKeyFile(std::string path);

  const std::string& Path() const { return path_; }

  // Reads the file; a missing file reads as empty, with no problem.
  StoredText Read();

  // Whether the file on disk may differ from what this object last read or saved (another instance
  // saved since, or someone replaced it). Costs one stat, never a read.
  bool ChangedOnDisk() const;

  // Asks that the present file be kept as "NAME.bad" before the next save replaces it.
  void KeepAsBadBeforeSaving() { keep_as_bad_ = true; }
  bool KeepsAsBad() const { return keep_as_bad_; }

  // Writes `text` through a new file and a rename, creating the folder when needed. A failure
  // (read-only or full folder, a file-size limit) is said once on standard error for the life of this
  // object; the program goes on, the old file stays and no new one is left behind. Returns whether the
  // file now holds `text`.
  bool Save(const std::string& text);

 private:
  std::string path_;
  bool keep_as_bad_ = false;
  bool said_cannot_save_ = false;
  FileStamp seen_;  // the file as last read or saved
};

// The warning line for a file whose content was partly or wholly unusable.
std::string UnusableFileWarning(const std::string& path, const std::string& problems);

}  // namespace app
