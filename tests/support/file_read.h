// Reads a whole file into a string; for tests that need no GTK.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// Reads a whole file ("" when missing).
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace testsupport
