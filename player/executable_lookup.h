// Finding the MPlayer executable: the stored path, else the PATH directories, else a folder
// "mplayer" beside the application. Pure: the file system is reached only through `Exists`.
#pragma once

#include <functional>
#include <string>

namespace player {

struct LookupEnvironment {
  std::function<bool(const std::string& absolutePath)> Exists;  // plain existence, any kind of entry
  std::string PathVariable;                                     // the value of PATH ("" when unset)
  std::string CurrentDir;      // absolute, for relative names and relative PATH entries
  std::string ApplicationDir;  // absolute directory of the running program
};

struct LookupResult {
  bool Found = false;
  std::string PlayerPath;  // the value PlayerPath takes (unchanged, "mplayer", or the full path found)
};

LookupResult FindPlayerExecutable(const std::string& playerPath, const LookupEnvironment& env);

// Joins `path` to `base` when it is relative and removes ".", ".." and repeated slashes.
std::string NormalisePath(const std::string& base, const std::string& path);

}  // namespace player
