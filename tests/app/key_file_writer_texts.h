// The two texts the key file writer alternates between: long enough that a save takes several
// writes, and each one recognisable as a whole.
#pragma once

#include <string>

namespace keyfilewriter {

inline std::string Text(int which) {
  std::string text;
  for (int i = 0; i < 4000; ++i)
    text += "[" + std::to_string(i) + "]\nWriter=" + std::to_string(which) +
            "\nLine=" + std::string(40, static_cast<char>('a' + which)) + "\n";
  text += "[End]\nWriter=" + std::to_string(which) + "\n";
  return text;
}

}  // namespace keyfilewriter
