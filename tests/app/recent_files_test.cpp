// The desktop's recent files as the program adds to them: the list on disk holds a file played as soon
// as the call returns (no timer of GTK's left to write it later), beside what it held before.
#include "app/window/recent_files.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

std::string StoredList() { return std::string(g_get_user_data_dir()) + "/recently-used.xbel"; }

// The list as stored on disk, read afresh: not through a recent manager, which may answer from what it
// holds in memory.
std::vector<std::string> StoredPaths() {
  const std::string list = StoredList();
  GBookmarkFile* stored = g_bookmark_file_new();
  std::vector<std::string> paths;
  if (g_bookmark_file_load_from_file(stored, list.c_str(), nullptr)) {
    gchar** uris = g_bookmark_file_get_uris(stored, nullptr);
    for (gchar** uri = uris; *uri; ++uri) {
      gchar* path = g_filename_from_uri(*uri, nullptr, nullptr);
      if (path) paths.emplace_back(path);
      g_free(path);
    }
    g_strfreev(uris);
  }
  g_bookmark_file_free(stored);
  return paths;
}

bool Holds(const std::vector<std::string>& paths, const std::string& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

class RecentFilesTest : public testing::Test {
 protected:
  // The build's own data folder (see memory.cmake), made as a desktop session has it, with no list yet.
  void SetUp() override {
    ASSERT_EQ(g_mkdir_with_parents(g_get_user_data_dir(), 0700), 0);
    g_remove(StoredList().c_str());
  }

  testsupport::TempDir dir_;
};

TEST_F(RecentFilesTest, EachFilePlayedIsOnDiskWhenTheCallReturnsBesideTheOthers) {
  const std::string first = dir_.File("first clip.avi");
  const std::string second = dir_.File("second clip.mkv");
  ASSERT_TRUE(app::AddToRecentFiles(first));
  EXPECT_TRUE(Holds(StoredPaths(), first));
  ASSERT_TRUE(app::AddToRecentFiles(second));
  const std::vector<std::string> stored = StoredPaths();
  EXPECT_TRUE(Holds(stored, first));
  EXPECT_TRUE(Holds(stored, second));
}

}  // namespace
