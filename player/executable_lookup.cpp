#include "player/executable_lookup.h"

#include <string_view>
#include <vector>

namespace player {

namespace {

constexpr std::string_view kPlayerName = "mplayer";

bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string Join(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// Blanks and control characters around a PATH entry are not part of the directory name.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

const std::string& StartDir(const LookupEnvironment& env) {
  return env.StartDir.empty() ? env.CurrentDir : env.StartDir;
}

// The first PATH directory holding `name`, as a full normalised path; empty when none does. Only
// the listed directories are searched: the start folder only when PATH lists it (say "."). Relative
// entries count from the start folder.
std::string SearchPath(const std::string& name, const LookupEnvironment& env) {
  std::string_view rest = env.PathVariable;
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view entry = Trim(rest.substr(0, colon));
    if (!entry.empty()) {
      const std::string directory = NormalisePath(StartDir(env), std::string(entry));
      std::string candidate = NormalisePath(directory, name);
      if (env.Exists(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

std::string NormalisePath(const std::string& base, const std::string& path) {
  const std::string joined = IsAbsolute(path) ? path : Join(base, path);
  std::vector<std::string_view> parts;
  std::string_view rest = joined;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (parts.empty()) return "/";
  std::string normalised;
  for (const std::string_view part : parts) {
    normalised += '/';
    normalised += part;
  }
  return normalised;
}

LookupResult FindPlayerExecutable(const std::string& playerPath, const LookupEnvironment& env) {
  // 1. The stored path names an existing file: keep it as it is. A name with a folder is the file it
  // names from the start folder; a bare name is kept when the current folder holds such a file, and is
  // still started from PATH, as a shell would start it.
  if (!playerPath.empty()) {
    const bool bare = playerPath.find('/') == std::string::npos;
    const std::string asGiven = IsAbsolute(playerPath) ? playerPath
                                : bare                 ? Join(env.CurrentDir, playerPath)
                                                       : Join(StartDir(env), playerPath);
    if (env.Exists(asGiven)) return {true, playerPath, bare ? SearchPath(playerPath, env) : asGiven};
  }
  // 2. No path at all means the usual program name.
  const std::string name = playerPath.empty() ? std::string(kPlayerName) : playerPath;
  // 3. A bare or relative name is looked for along PATH; an absolute one did not exist above.
  std::string candidate;
  if (!IsAbsolute(name)) candidate = SearchPath(name, env);
  // 4. Last resort: MPlayer shipped in a folder beside the application, whatever was asked for.
  if (candidate.empty()) {
    candidate = Join(Join(env.ApplicationDir, kPlayerName), kPlayerName);
    if (!env.Exists(candidate)) return {false, name, {}};
  }
  return {true, candidate, candidate};
}

}  // namespace player
