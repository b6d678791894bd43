#include "app/logic/application_id.h"

#include <glib.h>

namespace app {

std::string ApplicationId(std::string_view displayName) {
  // HOST:NUMBER.SCREEN: the screen is left out, a window shows on the display's other screens too.
  std::string_view display = displayName;
  if (const auto colon = display.rfind(':'); colon != std::string_view::npos) {
    if (const auto dot = display.find('.', colon); dot != std::string_view::npos) display = display.substr(0, dot);
  }
  // A bus name's element holds letters, digits and "_" only; what else the name holds becomes "_". Kept
  // well under the bus's length limit.
  std::string element = "Display";
  for (const char c : display.substr(0, 200)) {
    const bool kept = g_ascii_isalnum(c) || c == '_';
    if (element.size() == 7 && c != ':') element += '_';
    element += kept ? c : '_';
  }
  return "org.quillmarsh.Vidmora." + element;
}

}  // namespace app
