// What a URI list dropped from a file manager asks to play, decoded as GLib decodes it.
#include "app/logic/dropped_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// `refused` defaults to false; every row that expects a refusal also expects no files at all.
struct Case {
  std::string what;
  std::string list;
  std::vector<std::string> files;
  bool refused = false;
};

// Refusal is all or nothing. One URI that is not a local file, a broken escape or an encoded NUL
// refuses the whole list. So does a list with nothing left once comments are dropped. CRLF, a bare
// LF and a missing final line end all separate lines, and "localhost" counts as local in any
// letter case.
TEST(DroppedFilesTest, LocalFileUrisBecomeNamesAndAnythingElseRefusesTheDrop) {
  const std::vector<Case> cases = {
      {"one file", "file:///home/ana/clip.avi\r\n", {"/home/ana/clip.avi"}},
      {"localhost", "file://localhost/home/ana/clip.avi\r\n", {"/home/ana/clip.avi"}},
      {"LOCALHOST", "file://LOCALHOST/tmp/a.avi\r\n", {"/tmp/a.avi"}},
      {"percent-encoded blank, quote and percent",
       "file:///m/my%20%22best%22%20100%25.avi\r\n",
       {"/m/my \"best\" 100%.avi"}},
      {"non-ASCII name, UTF-8 percent-encoded", "file:///m/%C3%89t%C3%A9%20%E6%97%A5.mkv\r\n", {"/m/Été 日.mkv"}},
      {"several, in order, last line without CRLF, a comment",
       "# from Nautilus\r\nfile:///b.avi\r\nfile:///a.avi",
       {"/b.avi", "/a.avi"}},
      {"bare line feeds", "file:///b.avi\nfile:///a.avi\n", {"/b.avi", "/a.avi"}},
      {"a web address", "http://example.org/clip.avi\r\n", {}, true},
      {"a file on another host", "file://nas/films/clip.avi\r\n", {}, true},
      {"one bad among good ones", "file:///a.avi\r\nsmb://nas/b.avi\r\nfile:///c.avi\r\n", {}, true},
      {"not a URI at all", "/home/ana/clip.avi\r\n", {}, true},
      {"a broken escape", "file:///a%zz.avi\r\n", {}, true},
      {"an encoded NUL", "file:///a%00b.avi\r\n", {}, true},
      {"an empty list", "", {}, true},
      {"only a comment", "# nothing\r\n", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const app::DroppedFiles dropped = app::FilesOfUriList(c.list);
    EXPECT_EQ(dropped.Files, c.files);
    // A refusal is a non-empty message; printing it on failure shows the reason given.
    EXPECT_EQ(!dropped.Refusal.empty(), c.refused) << dropped.Refusal;
  }
}

// The refusal quotes the URI it refused. Plain text is refused with a fixed message, even when it
// is a valid absolute path.
TEST(DroppedFilesTest, RefusalsSayWhat) {
  EXPECT_EQ(app::FilesOfUriList("http://example.org/v.avi\r\n").Refusal,
            "Only local files can be played; refused: http://example.org/v.avi");
  const app::DroppedFiles text = app::FilesOfPlainText("/home/ana/clip.avi");
  EXPECT_TRUE(text.Files.empty());
  EXPECT_EQ(text.Refusal, "Only files can be dropped here (from a file manager).");
}

}  // namespace
