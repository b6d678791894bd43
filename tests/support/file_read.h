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

// The same as ReadFile, under the name some tests know it by.
inline std::string ReadWholeFile(const std::string& path) { return ReadFile(path); }

}  // namespace testsupport
