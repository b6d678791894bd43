// Owning handles for the GLib objects the program's stored files are read and written with.
#pragma once

#include <glib.h>

#include <memory>

namespace app {

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GCharsFree {
  void operator()(char* text) const { g_free(text); }
};
using GCharsPtr = std::unique_ptr<char, GCharsFree>;

struct GKeyFileFree {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using GKeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileFree>;

}  // namespace app
