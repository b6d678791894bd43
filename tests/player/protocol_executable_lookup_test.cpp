// Finding the MPlayer executable against a made-up file system.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "player/executable_lookup.h"

namespace {

// One lookup row. playerPath is the stored setting, pathVariable the PATH text and existing the
// whole made-up file system; found and resultPath are what FindPlayerExecutable must report.
struct LookupCase {
  const char* name;
  std::string playerPath;
  std::string pathVariable;
  std::set<std::string> existing;  // every path that exists
  bool found;
  std::string resultPath;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class FindPlayerExecutableTest : public testing::TestWithParam<LookupCase> {};

// Every row runs against the same fixed folders: /home/u/work as the current directory and
// /opt/vidmora as the application folder.
TEST_P(FindPlayerExecutableTest, ResolvesThePath) {
  const LookupCase& c = GetParam();
  std::vector<std::string> asked;
  player::LookupEnvironment env;
  // Each probe is logged so that the loop at the end can check it.
  env.Exists = [&](const std::string& path) {
    asked.push_back(path);
    return c.existing.count(path) > 0;
  };
  env.PathVariable = c.pathVariable;
  env.CurrentDir = "/home/u/work";
  env.ApplicationDir = "/opt/vidmora";

  const player::LookupResult result = player::FindPlayerExecutable(c.playerPath, env);
  EXPECT_EQ(result.Found, c.found);
  EXPECT_EQ(result.PlayerPath, c.resultPath);
  // Any relative probe fails here. This shows that relative names and PATH entries are turned into
  // absolute paths against CurrentDir before Exists is ever called.
  for (const std::string& path : asked) EXPECT_EQ(path.front(), '/') << "asked for " << path;
}

// A non-empty name is first tried as it stands, from CurrentDir, and kept unchanged when found; an
// empty name means "mplayer" and skips that step. Next come the PATH entries in order: each is
// trimmed, empty ones are skipped, relative ones are resolved from CurrentDir, and a hit is
// normalised. A missing absolute name skips PATH. Last comes ApplicationDir/mplayer/mplayer,
// whatever name was asked for. If nothing is found, Found is false and the name is kept as given,
// or "mplayer" for an empty one.
INSTANTIATE_TEST_SUITE_P(
    Table, FindPlayerExecutableTest,
    testing::Values(
        LookupCase{"ExistingAbsoluteStays", "/usr/bin/mplayer", "/bin", {"/usr/bin/mplayer"}, true, "/usr/bin/mplayer"},
        LookupCase{"RelativeNameExistsInCurrentDirAndStaysRelative",
                   "tools/mp",
                   "",
                   {"/home/u/work/tools/mp"},
                   true,
                   "tools/mp"},
        LookupCase{"BareNameFoundOnPath",
                   "mplayer",
                   "/usr/local/bin:/usr/bin",
                   {"/usr/bin/mplayer"},
                   true,
                   "/usr/bin/mplayer"},
        LookupCase{"FirstPathEntryWins", "mplayer", "/a:/b", {"/a/mplayer", "/b/mplayer"}, true, "/a/mplayer"},
        LookupCase{"EmptyBecomesMplayer", "", "/usr/bin", {"/usr/bin/mplayer"}, true, "/usr/bin/mplayer"},
        LookupCase{"EntriesTrimmedEmptySkippedResultNormalised",
                   "mplayer",
                   " :: /usr//lib/../bin/ \t:/x",
                   {"/usr/bin/mplayer"},
                   true,
                   "/usr/bin/mplayer"},
        LookupCase{"RelativeEntryCountsFromCurrentDir",
                   "mplayer",
                   "bin:../tools",
                   {"/home/u/tools/mplayer"},
                   true,
                   "/home/u/tools/mplayer"},
        // A stored name is first taken as it stands, relative to the current directory.
        LookupCase{"RelativeNameExistingInCurrentDir",
                   "mplayer",
                   "/usr/bin",
                   {"/home/u/work/mplayer", "/usr/bin/mplayer"},
                   true,
                   "mplayer"},
        // The PATH search itself looks in the current directory only when PATH lists it.
        LookupCase{"PathSearchSkipsCurrentDirUnlisted", "", "/usr/bin", {"/home/u/work/mplayer"}, false, "mplayer"},
        LookupCase{"PathSearchCurrentDirListedAsDot",
                   "",
                   "/usr/bin:.",
                   {"/home/u/work/mplayer"},
                   true,
                   "/home/u/work/mplayer"},
        LookupCase{
            "RelativeNameWithFolderOnPath", "sub/mplayer", "/opt", {"/opt/sub/mplayer"}, true, "/opt/sub/mplayer"},
        LookupCase{"FallbackBesideTheApplication",
                   "mplayer",
                   "/usr/bin",
                   {"/opt/vidmora/mplayer/mplayer"},
                   true,
                   "/opt/vidmora/mplayer/mplayer"},
        LookupCase{"MissingAbsoluteUsesFallbackNotPath",
                   "/nowhere/mplayer",
                   "/usr/bin",
                   {"/usr/bin/mplayer", "/opt/vidmora/mplayer/mplayer"},
                   true,
                   "/opt/vidmora/mplayer/mplayer"},
        LookupCase{"FallbackUsesFixedNameWhateverAskedFor",
                   "myplayer",
                   "/usr/bin",
                   {"/opt/vidmora/mplayer/mplayer"},
                   true,
                   "/opt/vidmora/mplayer/mplayer"},
        LookupCase{"NothingAnywhereKeepsName", "myplayer", "/usr/bin", {}, false, "myplayer"},
        LookupCase{"NothingAnywhereEmptyGivesMplayer", "", "", {}, false, "mplayer"},
        LookupCase{"UnsetPathStillTriesFallback",
                   "",
                   "",
                   {"/opt/vidmora/mplayer/mplayer"},
                   true,
                   "/opt/vidmora/mplayer/mplayer"}),
    [](const testing::TestParamInfo<LookupCase>& test_param) { return std::string(test_param.param.name); });

// The process works in the screenshot folder (CurrentDir), where anyone may put a "mplayer"; what is
// started is an absolute file found from the start folder, never a name left to a later PATH search.
TEST(FindPlayerExecutableTest, TheFileToStartIsAbsoluteAndFoundFromTheStartFolder) {
  // Here CurrentDir, the working folder, differs from StartDir, the folder the application was
  // started from. PlayerPath is what stays in the settings, and Executable is the absolute file
  // that is actually started.
  struct Case {
    const char* name;
    std::string playerPath;
    std::string pathVariable;
    std::set<std::string> existing;
    std::string playerPathAfter;
    std::string executable;
  };
  // A file anyone could place in the working folder. No row may return it as the executable.
  const std::string planted = "/home/u/Images/Vidmora/mplayer";
  // Relative PATH entries, "." and relative names are all resolved from StartDir. A relative name
  // stays as typed in PlayerPath, while Executable gets the joined form without normalising, as
  // /home/u/work/./mplayer shows. When nothing from StartDir, PATH or the application folder
  // qualifies, Executable is empty, even if PlayerPath is kept.
  const Case cases[] = {
      {"absolute", "/usr/bin/mplayer", "/bin", {"/usr/bin/mplayer"}, "/usr/bin/mplayer", "/usr/bin/mplayer"},
      {"dot entry",
       "",
       ".:/usr/bin",
       {planted, "/home/u/work/mplayer"},
       "/home/u/work/mplayer",
       "/home/u/work/mplayer"},
      {"dot entry, nothing in the start folder",
       "",
       ".:/usr/bin",
       {planted, "/usr/bin/mplayer"},
       "/usr/bin/mplayer",
       "/usr/bin/mplayer"},
      {"relative entry",
       "",
       "../work/bin",
       {"/home/u/Images/work/bin/mplayer", "/home/u/work/bin/mplayer"},
       "/home/u/work/bin/mplayer",
       "/home/u/work/bin/mplayer"},
      {"relative name with a folder",
       "./mplayer",
       "",
       {planted, "/home/u/work/./mplayer"},
       "./mplayer",
       "/home/u/work/./mplayer"},
      {"relative name with a folder, only planted", "./mplayer", "", {planted}, "./mplayer", ""},
      // A bare name kept because the current folder holds such a file still starts from PATH.
      {"bare name kept, started from PATH",
       "mplayer",
       "/usr/bin",
       {planted, "/usr/bin/mplayer"},
       "mplayer",
       "/usr/bin/mplayer"},
      {"bare name kept, nothing on PATH", "mplayer", ".", {planted}, "mplayer", ""},
      {"beside the application",
       "",
       "",
       {"/opt/vidmora/mplayer/mplayer"},
       "/opt/vidmora/mplayer/mplayer",
       "/opt/vidmora/mplayer/mplayer"},
  };
  // All rows share one test body, so SCOPED_TRACE tags each failure with its row name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player::LookupEnvironment env;
    // Nothing is logged here; this test checks only the two resulting paths, not the probes.
    env.Exists = [&](const std::string& path) { return c.existing.count(path) > 0; };
    env.PathVariable = c.pathVariable;
    env.CurrentDir = "/home/u/Images/Vidmora";
    env.StartDir = "/home/u/work";
    env.ApplicationDir = "/opt/vidmora";
    const player::LookupResult result = player::FindPlayerExecutable(c.playerPath, env);
    EXPECT_EQ(result.PlayerPath, c.playerPathAfter);
    EXPECT_EQ(result.Executable, c.executable);
  }
}

// The stub accepts one exact path. Success therefore shows that the trailing slash of "/app/" was
// not doubled when the fallback path was joined.
TEST(FindPlayerExecutableTest, ApplicationDirWithTrailingSlashGivesOneSlash) {
  player::LookupEnvironment env;
  env.Exists = [](const std::string& path) { return path == "/app/mplayer/mplayer"; };
  env.CurrentDir = "/";
  env.ApplicationDir = "/app/";
  const player::LookupResult result = player::FindPlayerExecutable("", env);
  EXPECT_TRUE(result.Found);
  EXPECT_EQ(result.PlayerPath, "/app/mplayer/mplayer");
}

// One normalise row. base is the folder a relative path starts from, and an absolute path ignores
// it.
struct NormaliseCase {
  std::string base;
  std::string path;
  std::string normalised;
};

// Prints the base and path in quotes, so an empty or trailing-slash input stays visible in failure
// output.
void PrintTo(const NormaliseCase& c, std::ostream* os) { *os << "'" << c.base << "' + '" << c.path << "'"; }

class NormalisePathTest : public testing::TestWithParam<NormaliseCase> {};

TEST_P(NormalisePathTest, Normalises) {
  EXPECT_EQ(player::NormalisePath(GetParam().base, GetParam().path), GetParam().normalised);
}

// "." and empty segments drop out, and ".." removes one segment but never climbs above the root,
// so "/a/b" + "../../../c" gives "/c". A trailing slash is dropped, and "..." is an ordinary name.
INSTANTIATE_TEST_SUITE_P(Table, NormalisePathTest,
                         testing::Values(NormaliseCase{"/a/b", "c", "/a/b/c"},
                                         NormaliseCase{"/a/b", "/x/./y//z/", "/x/y/z"},
                                         NormaliseCase{"/a/b", "../c", "/a/c"},
                                         NormaliseCase{"/a/b", "../../../c", "/c"}, NormaliseCase{"/a/b/", ".", "/a/b"},
                                         NormaliseCase{"/", "..", "/"}, NormaliseCase{"/a", "b/../../..", "/"},
                                         NormaliseCase{"/a", "...", "/a/..."}));

}  // namespace
