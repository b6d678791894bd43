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
  // A manager of its own, let go at once: on being let go it stops watching the list and writes it,
  // so the entry is on disk when this returns. GTK's shared manager would write it from a timer a
  // moment later, then see its own write and read the whole list again, and keep watching the
  // list's folder for the rest of the run (waking on every change to it, or every 4 s where the
  // folder is missing). A file chooser shown later still gets the shared one, and keeps it.
  const GlibOwned<GtkRecentManager, g_object_unref> manager(gtk_recent_manager_new());
  return gtk_recent_manager_add_full(manager.get(), uri.get(), &data);
}

}  // namespace app
