#include "app/logic/dropped_files.h"

#include <glib.h>

#include "app/logic/glib_memory.h"

namespace app {

namespace {

DroppedFiles Refused(std::string reason) {
  DroppedFiles result;
  result.Refusal = std::move(reason);
  return result;
}

// The local file a URI names, or nothing.
bool LocalFile(const char* uri, std::string& file) {
  gchar* host = nullptr;
  GCharsPtr name(g_filename_from_uri(uri, &host, nullptr));
  GCharsPtr host_text(host);
  if (!name) return false;
  // GLib keeps the host it read; "localhost" is this machine, any other one is not.
  if (host_text && *host_text && g_ascii_strcasecmp(host_text.get(), "localhost") != 0) return false;
  file = name.get();
  return true;
}

}  // namespace

DroppedFiles FilesOfUriList(const std::string& uriList) {
  const GStrvPtr uris(g_uri_list_extract_uris(uriList.c_str()));
  DroppedFiles result;
  for (gchar** uri = uris.get(); uri && *uri; ++uri) {
    std::string file;
    if (!LocalFile(*uri, file)) return Refused(std::string("Only local files can be played; refused: ") + *uri);
    result.Files.push_back(std::move(file));
  }
  if (result.Files.empty()) return Refused("Nothing to play in what was dropped.");
  return result;
}

DroppedFiles FilesOfPlainText(const std::string& /*text*/) {
  return Refused("Only files can be dropped here (from a file manager).");
}

}  // namespace app
