// Playlists read from real files: whatever is on disk under a playlist's name, playlists inside
// playlists, and the list saved.
#include "app/storage/playlist_on_disk.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using app::ReadNamesAndPlaylists;

// An ASSERT here returns only from this helper: the failure is recorded, but the test goes on.
void Write(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(g_file_set_contents(path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) << path;
}

std::vector<std::string> FilesOf(const app::ListFromNames& list) {
  std::vector<std::string> files;
  for (const app::PlaylistEntry& entry : list.Entries) files.push_back(entry.File);
  return files;
}

// Each test gets a fresh temporary folder, and At names a path inside it.
class PlaylistOnDiskTest : public testing::Test {
 protected:
  std::string At(const std::string& name) const { return dir_.File(name); }
  testsupport::TempDir dir_;
};

TEST_F(PlaylistOnDiskTest, PlaylistsAmongNamesAreReadInPlaceNestedOnesToo) {
  ASSERT_EQ(mkdir(At("sub").c_str(), 0700), 0);
  Write(At("sub/inner.pls"), "[playlist]\nFile1=deep.ogg\nTitle1=Profond\nLength1=30\n");
  Write(At("outer.m3u"), "#EXTM3U\n#EXTINF:12,Un\none.avi\nsub/inner.pls\n/abs/two.avi\nhttp://radio/x\n");
  // A playlist among the names is replaced, in its place, by its entries, and a playlist inside it
  // by its own entries.
  const app::ListFromNames list = ReadNamesAndPlaylists({At("first.avi"), At("outer.m3u"), At("last.avi")});
  // "deep.ogg" comes from sub/inner.pls, so it is resolved against "sub" and not against the outer
  // list's folder.
  EXPECT_EQ(FilesOf(list), (std::vector<std::string>{At("first.avi"), At("one.avi"), At("sub/deep.ogg"), "/abs/two.avi",
                                                     At("last.avi")}));
  EXPECT_EQ(list.Entries[1].Title, "Un");
  EXPECT_EQ(list.Entries[2].Length, 30);
  EXPECT_TRUE(list.Problems.empty());
  // Counts outer.m3u and inner.pls.
  EXPECT_EQ(list.PlaylistsRead, 2u);
  // The skipped http entry is no problem, but it is named in the message.
  EXPECT_EQ(list.Message(), "1 entrée n'est pas un fichier local et a été ignorée : http://radio/x");
}

TEST_F(PlaylistOnDiskTest, BadPlaylistsAreSaidAndTheRestIsRead) {
  Write(At("self.m3u"), "a.avi\nself.m3u\nb.avi\n");
  Write(At("ping.m3u8"), "ping.avi\npong.m3u8\n");
  Write(At("pong.m3u8"), "pong.avi\nping.m3u8\n");
  // An explicit length, as the bytes begin with NULs.
  Write(At("binary.m3u"), std::string("\0\0\0\x20"
                                      "ftypisom",
                                      12));
  // One line far longer than any line allowed, between two good ones.
  Write(At("endless.m3u"), "e1.avi\n" + std::string(5 * 1024 * 1024, 'a') + "\ne2.avi\n");
  Write(At("\xE9t\xE9.m3u"), "\xE9t\xE9.mp3\n");
  ASSERT_EQ(mkdir(At("folder.m3u").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(At("pipe.pls").c_str(), 0600), 0);  // would block a reader that waits
  ASSERT_EQ(symlink(At("nowhere").c_str(), At("dangling.m3u").c_str()), 0);

  // z.avi is not a playlist and is passed through as a name.
  const app::ListFromNames list =
      ReadNamesAndPlaylists({At("self.m3u"), At("ping.m3u8"), At("binary.m3u"), At("endless.m3u"), At("\xE9t\xE9.m3u"),
                             At("folder.m3u"), At("pipe.pls"), At("dangling.m3u"), At("z.avi")});
  // self.m3u keeps a and b but skips its own name. ping.m3u8 reads pong.m3u8, whose reference back
  // to ping is skipped. endless.m3u keeps both short lines around the long one.
  EXPECT_EQ(FilesOf(list), (std::vector<std::string>{At("a.avi"), At("b.avi"), At("ping.avi"), At("pong.avi"),
                                                     At("e1.avi"), At("e2.avi"), At("\xE9t\xE9.mp3"), At("z.avi")}));
  // Problems come in the order the names were given; the Latin-1 playlist has none.
  const std::vector<std::string> problems = {
      "La liste « self.m3u » se contient elle-même, directement ou par une autre : ignorée à cet endroit.",
      "La liste « ping.m3u8 » se contient elle-même, directement ou par une autre : ignorée à cet endroit.",
      "« binary.m3u » n'est pas une liste de lecture (ce n'est pas du texte).",
      "La liste « endless.m3u » : 1 ligne trop longue ignorée.",
      "La liste « folder.m3u » n'a pas pu être lue : c'est un dossier.",
      "La liste « pipe.pls » n'a pas pu être lue : ce n'est pas un fichier ordinaire.",
      "La liste « dangling.m3u » n'a pas pu être lue : impossible de l'ouvrir (No such file or directory).",
  };
  EXPECT_EQ(list.Problems, problems);
  // Three problems in the bar, and how many more.
  EXPECT_EQ(list.Message(), problems[0] + "\n" + problems[1] + "\n" + problems[2] + "\n… et 4 autres.");
}

TEST_F(PlaylistOnDiskTest, PlaylistsNamingEachOtherManyTimesOverStopAtABound) {
  // Each names the next ten times: 10^6 entries if nothing stopped it.
  for (int level = 0; level < 6; ++level) {
    std::string text;
    for (int i = 0; i < 10; ++i)
      text += level == 5 ? "f" + std::to_string(i) + ".avi\n" : "l" + std::to_string(level + 1) + ".m3u\n";
    Write(At("l" + std::to_string(level) + ".m3u"), text);
  }
  const app::ListFromNames list = ReadNamesAndPlaylists({At("l0.m3u")});
  // The bounds hold on the number of playlists read and on the entries kept.
  EXPECT_LE(list.PlaylistsRead, app::kMostPlaylistsRead);
  EXPECT_LE(list.Entries.size(), app::kMostListEntries);
  ASSERT_FALSE(list.Problems.empty());
  // The last problem says where the list was stopped.
  EXPECT_TRUE(list.Problems.back().starts_with("La liste s'arrête à ")) << list.Problems.back();
}

TEST_F(PlaylistOnDiskTest, ASavedListIsReadBackAndAFailedSaveLeavesNothingBehind) {
  const std::vector<app::PlaylistEntry> entries = {{At("Été.avi"), "Été", 61}, {At("\xE9t\xE9.mp3"), "", -1}};
  // An empty string means the save worked; any other text is the error to show.
  EXPECT_EQ(app::SavePlaylist(At("saved.m3u8"), entries), "");
  const app::ListFromNames back = ReadNamesAndPlaylists({At("saved.m3u8")});
  // The Latin-1 name and the accented title come back unchanged.
  EXPECT_EQ(back.Entries, entries);

  // A save into a folder that does not exist must fail.
  EXPECT_NE(app::SavePlaylist(At("missing/saved.m3u8"), entries), "");
  // A folder where the file would go: the new file cannot take its place, and goes.
  ASSERT_EQ(mkdir(At("taken").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(At("taken/list.m3u8").c_str(), 0700), 0);
  EXPECT_NE(app::SavePlaylist(At("taken/list.m3u8"), entries), "");
  // After the failed save, "taken" must hold only the folder that was there: no temporary or
  // partial file is left.
  GDir* dir = g_dir_open(At("taken").c_str(), 0, nullptr);
  ASSERT_NE(dir, nullptr);
  EXPECT_STREQ(g_dir_read_name(dir), "list.m3u8");
  EXPECT_EQ(g_dir_read_name(dir), nullptr);
  g_dir_close(dir);
}

}  // namespace
