#include "app/logic/working_directory.h"

#include "app/logic/glib_memory.h"

namespace app {

std::string WorkingDirectory() {
  // GLib's answer falls back to "/" itself when the folder is gone.
  return TakeGlibString(g_get_current_dir());
}

}  // namespace app
