#include "app/window/recent_files.h"

#include <gtk/gtk.h>

#include "app/logic/glib_memory.h"

namespace app {

bool AddToRecentFiles(const std::string& file) {
  GCharsPtr uri(g_filename_to_uri(file.c_str(), nullptr, nullptr));
  if (!uri) return false;
  // Guessed from the name only: reading the file's first bytes is MPlayer's business, not ours.
  GCharsPtr content_type(g_content_type_guess(file.c_str(), nullptr, 0, nullptr));
  GCharsPtr mime_type(g_content_type_get_mime_type(content_type.get()));
  GtkRecentData data{};
  data.display_name = nullptr;
  data.description = nullptr;
  data.mime_type = mime_type ? mime_type.get() : const_cast<char*>("application/octet-stream");
  data.app_name = const_cast<char*>("vidmora");
  data.app_exec = const_cast<char*>("vidmora %f");
  data.groups = nullptr;
  data.is_private = FALSE;
  // The manager writes its list itself, shortly after, from the main loop.
  return gtk_recent_manager_add_full(gtk_recent_manager_get_default(), uri.get(), &data);
}

}  // namespace app
