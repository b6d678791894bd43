// The process's working directory, read one way everywhere.
#pragma once

#include <string>

namespace app {

// The working directory as an absolute name; "/" when it cannot be read (it was removed).
std::string WorkingDirectory();

}  // namespace app
