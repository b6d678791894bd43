// The desktop's list of recently used files (GTK's recent manager, shared by every GTK program of
// the user): every file played is added to it.
#pragma once

#include <string>

namespace app {

// Adds a local file to the recent files and writes the list at once; returns false for a name that
// is no local file.
bool AddToRecentFiles(const std::string& file);

}  // namespace app
