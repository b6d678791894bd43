// The text of a GLib key file, parsed and made, for the program's stored files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/logic/glib_memory.h"

namespace app {

// Parses `text`; when it is no key file, notes why in `problems` and returns null.
GKeyFilePtr ParseKeyFileText(std::string_view text, std::vector<std::string>& problems);
// The text of `file`.
std::string KeyFileText(GKeyFile* file);

}  // namespace app
