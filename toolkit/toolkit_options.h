// GTK's own command-line options (--display, --sync, --gtk-module...), taken before the program reads
// its own and before any display is opened, so that "--help" needs no display.
#pragma once

#include <string>
#include <vector>

namespace toolkit {

// Applies and removes the toolkit's options; returns the remaining words after the program name.
std::vector<std::string> TakeToolkitOptions(int argc, char** argv);

}  // namespace toolkit
