// What a drop onto the window asks to play: the local files of a URI list (text/uri-list), decoded
// by GLib (g_uri_list_extract_uris, g_filename_from_uri), or the reason the drop is refused. Pure.
#pragma once

#include <string>
#include <vector>

namespace app {

struct DroppedFiles {
  std::vector<std::string> Files;  // absolute local names, in the order of the list
  std::string Refusal;             // empty when Files is to be played
};

// A list naming anything but local files ("http:", "file://otherhost/...", an unreadable URI) is
// refused as a whole, so that a drop never plays part of what was meant.
DroppedFiles FilesOfUriList(const std::string& uriList);

// Text dropped without a URI list (selected words, a typed path) is refused.
DroppedFiles FilesOfPlainText(const std::string& text);

}  // namespace app
