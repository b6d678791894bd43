// Text that comes from outside the program (MPlayer's lines, a file's tags, file names) as the window
// can show it: GTK takes UTF-8 only, and refuses, with a warning and an empty widget, anything else.
#pragma once

#include <string>
#include <string_view>

namespace app {

// `text` with every byte that is no part of valid UTF-8 shown as U+FFFD; valid text is returned as it is.
std::string ValidUtf8(std::string_view text);

// A file name as GLib displays file names: converted from the file system's encoding, anything that
// does not convert shown as U+FFFD. Names that are UTF-8 stay as they are.
std::string DisplayedFileName(const std::string& name);

}  // namespace app
