// One file of the program's own (settings, positions) on disk: read whole, kept aside as "NAME.bad"
// when it could not be used, and replaced atomically (a new file, then a rename) so that a kill in
// the middle of a save, or two instances saving at once, leave one whole file.
#pragma once

#include <string>

namespace app {

// What reading a stored file gave.
struct StoredText {
  std::string Text;         // "" when the file is missing or unreadable
  std::string ReadProblem;  // why an existing file could not be read ("" when it could)
};

class StoredKeyFile {
 public:
  explicit StoredKeyFile(std::string path);

  const std::string& Path() const { return path_; }

  // Reads the file; a missing file reads as empty, with no problem.
  StoredText Read() const;

  // Asks that the present file be kept as "NAME.bad" before the next save replaces it.
  void KeepAsBadBeforeSaving() { keep_as_bad_ = true; }
  bool KeepsAsBad() const { return keep_as_bad_; }

  // Writes `text` through a new file and a rename, creating the folder when needed. A failure
  // (read-only or full folder) is said once on standard error for the life of this object; the
  // program goes on. Returns whether the file now holds `text`.
  bool Save(const std::string& text);

 private:
  std::string path_;
  bool keep_as_bad_ = false;
  bool said_cannot_save_ = false;
};

// The warning line for a file whose content was partly or wholly unusable.
std::string UnusableFileWarning(const std::string& path, const std::string& problems);

}  // namespace app
