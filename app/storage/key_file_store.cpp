#include "app/storage/key_file_store.h"

#include "app/logic/glib_memory.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace app {

StoredKeyFile::StoredKeyFile(std::string path) : path_(std::move(path)) {}

StoredText StoredKeyFile::Read() const {
  StoredText result;
  gchar* contents = nullptr;
  gsize length = 0;
  GError* raw_error = nullptr;
  if (g_file_get_contents(path_.c_str(), &contents, &length, &raw_error)) {
    GCharsPtr owned(contents);
    result.Text.assign(contents, length);
    return result;
  }
  GErrorPtr error(raw_error);
  if (!g_error_matches(error.get(), G_FILE_ERROR, G_FILE_ERROR_NOENT)) result.ReadProblem = error->message;
  return result;
}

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
  // g_file_set_contents writes a new file beside the old one, syncs it and renames it over the old.
  if (!g_file_set_contents(path_.c_str(), text.data(), static_cast<gssize>(text.size()), &raw_error)) {
    GErrorPtr error(raw_error);
    return cannot_save(error->message);
  }
  return true;
}

std::string UnusableFileWarning(const std::string& path, const std::string& problems) {
  return "vidmora: " + path + ": " + problems + "; using the defaults for it, and keeping the file as " + path + ".bad";
}

}  // namespace app
