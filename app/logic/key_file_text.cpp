/*
 * Parses text into a new owned GLib key file, noting GLib's error message in the problems list on
 * failure, and turns a key file back into its text.
 */
#include "app/logic/key_file_text.h"

namespace app {

GKeyFilePtr ParseKeyFileText(std::string_view text, std::vector<std::string>& problems) {
  GKeyFilePtr file(g_key_file_new());
  GError* raw = nullptr;
  if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, &raw)) {
    GErrorPtr error(raw);
    problems.push_back(std::string("unreadable (") + error->message + ")");
    return nullptr;
  }
  return file;
}

std::string KeyFileText(GKeyFile* file) {
  gsize length = 0;
  GCharsPtr data(g_key_file_to_data(file, &length, nullptr));
  // The string is built from the length GLib reports.
  return std::string(data.get(), length);
}

}  // namespace app
