// Finding the MPlayer executable: the stored path, else the PATH directories, else a folder
// "mplayer" beside the application. Pure: the file system is reached only through `Exists`.
//
// What runs is found from the start folder (`StartDir`), the working directory before the process
// moved into a screenshot folder: anyone may put a file named "mplayer" there, and none of its files
// must run through a relative PATH entry or a relative name.
#pragma once

#include <functional>
#include <string>

namespace player {

struct LookupEnvironment {
  std::function<bool(const std::string& absolutePath)> Exists;  // plain existence, any kind of entry
  std::string PathVariable;                                     // the value of PATH ("" when unset)
  std::string CurrentDir;      // absolute, where a bare name counts as existing (it stays as given then)
  std::string ApplicationDir;  // absolute directory of the running program
  // Absolute, for relative names with a folder and relative PATH entries; "" for CurrentDir.
  std::string StartDir;
};

struct LookupResult {
  bool Found = false;
  std::string PlayerPath;  // the value PlayerPath takes (unchanged, "mplayer", or the full path found)
  // The file to start, always absolute, so that no later PATH search counts relative entries from
  // another folder: PlayerPath itself when absolute, a relative one joined to the start folder, and for
  // a bare name that PlayerPath keeps, what the PATH search finds. "" when nothing is there to start.
  std::string Executable;
};

LookupResult FindPlayerExecutable(const std::string& playerPath, const LookupEnvironment& env);

// Joins `path` to `base` when it is relative and removes ".", ".." and repeated slashes.
std::string NormalisePath(const std::string& base, const std::string& path);

}  // namespace player
