#include "app/logic/display_text.h"

#include <glib.h>

#include "app/logic/glib_memory.h"

namespace app {

std::string ValidUtf8(std::string_view text) {
  const auto length = static_cast<gssize>(text.size());
  if (g_utf8_validate(text.data(), length, nullptr)) return std::string(text);
  return TakeGlibString(g_utf8_make_valid(text.data(), length));
}

std::string DisplayedFileName(const std::string& name) {
  // GLib's display name stops at a NUL byte, which no file name holds.
  return TakeGlibString(g_filename_display_name(name.c_str()));
}

}  // namespace app
