// Subtitle files made UTF-8 for MPlayer: the text of a UTF-8, a Latin-1 and a Windows-1252 file, and
// the copy written for a file, named so that MPlayer reads it as UTF-8, and removed with its folder.
#include "app/storage/subtitle_copy.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using app::SubtitleTextAsUtf8;

TEST(SubtitleCopy, TextBecomesUtf8FromWhatFrenchFilesAreWrittenIn) {
  const struct {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"UTF-8, kept", "\xc3\x89t\xc3\xa9 \xc3\xa0 No\xc3\xabl", "Été à Noël"},
      {"Latin-1",
       "\xc9t\xe9 \xe0 No\xebl, \xe7"
       "a d\xe9\xe7oit",
       "Été à Noël, ça déçoit"},
      {"Windows-1252: oe and the curly apostrophe", "C\x9cur d\x92or", "Cœur d’or"},
      // A byte Windows-1252 leaves undefined: the whole file is read as Latin-1.
      {"undefined in Windows-1252", "\x81\xe9", "\xc2\x81\xc3\xa9"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SubtitleTextAsUtf8(c.bytes), c.text) << c.what;
}

TEST(SubtitleCopy, ACopyIsNamedForUtf8InAFolderOfItsOwnAndGoesWithIt) {
  const testsupport::TempDir dir;
  const std::string original = dir.File("film fr.srt");
  ASSERT_TRUE(g_file_set_contents(original.c_str(), "1\n00:00:00,500 --> 00:00:08,000\n\xc9t\xe9\n", -1, nullptr));
  const auto copy = app::MakeSubtitleCopy(original, dir.Path());
  ASSERT_TRUE(copy.has_value());
  EXPECT_TRUE(copy->Path.starts_with(copy->Folder + "/"));
  EXPECT_TRUE(copy->Path.ends_with("/film fr.srt.utf8")) << copy->Path;
  gchar* text = nullptr;
  ASSERT_TRUE(g_file_get_contents(copy->Path.c_str(), &text, nullptr, nullptr));
  EXPECT_STREQ(text, "1\n00:00:00,500 --> 00:00:08,000\nÉté\n");
  g_free(text);
  // A second copy of the same file does not meet the first.
  const auto second = app::MakeSubtitleCopy(original, dir.Path());
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(second->Folder, copy->Folder);
  app::RemoveSubtitleCopy(*copy);
  app::RemoveSubtitleCopy(*second);
  EXPECT_FALSE(g_file_test(copy->Folder.c_str(), G_FILE_TEST_EXISTS));
  EXPECT_FALSE(g_file_test(second->Folder.c_str(), G_FILE_TEST_EXISTS));
  EXPECT_TRUE(g_file_test(original.c_str(), G_FILE_TEST_IS_REGULAR));
}

TEST(SubtitleCopy, NoCopyOfWhatMPlayerReadsRightOrCannotBeRead) {
  const testsupport::TempDir dir;
  const std::string named = dir.File("film.UTF8");
  ASSERT_TRUE(g_file_set_contents(named.c_str(), "x", -1, nullptr));
  const std::string folder = dir.File("folder.srt");
  ASSERT_EQ(g_mkdir(folder.c_str(), 0700), 0);
  const std::string large = dir.File("large.srt");
  ASSERT_TRUE(
      g_file_set_contents(large.c_str(), std::string(app::kMaxSubtitleCopyBytes + 1, 'x').c_str(), -1, nullptr));
  for (const std::string& name : {named, folder, large, dir.File("missing.srt")})
    EXPECT_FALSE(app::MakeSubtitleCopy(name, dir.Path()).has_value()) << name;
  // Nothing was left behind: the folder holds only what the test made.
  int entries = 0;
  GDir* listing = g_dir_open(dir.Path().c_str(), 0, nullptr);
  ASSERT_NE(listing, nullptr);
  while (g_dir_read_name(listing)) ++entries;
  g_dir_close(listing);
  EXPECT_EQ(entries, 3);
}

// A file MPlayer found by itself is copied only when its bytes hold more than ASCII, UTF-8 or not.
TEST(SubtitleCopy, AFoundFileIsCopiedOnlyForItsAccents) {
  const testsupport::TempDir dir;
  const struct {
    const char* name;
    std::string bytes;
    std::optional<std::string> copied;  // the copy's text; none: no copy
  } cases[] = {
      {"ascii.srt", "1\n00:00:00,500 --> 00:00:08,000\nEte a Noel\n", std::nullopt},
      {"empty.srt", "", std::nullopt},
      {"latin1.srt", "\xc9t\xe9", "Été"},
      {"utf8.srt", "\xc3\x89t\xc3\xa9", "Été"},
      {"late.srt", std::string(4096, 'x') + "\xe9", std::string(4096, 'x') + "é"},
      {"named.utf-8", "\xc3\x89t\xc3\xa9", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.File(c.name);
    ASSERT_TRUE(g_file_set_contents(file.c_str(), c.bytes.data(), static_cast<gssize>(c.bytes.size()), nullptr));
    const auto copy = app::MakeSubtitleCopyOfAccentedText(file, dir.Path());
    ASSERT_EQ(copy.has_value(), c.copied.has_value());
    if (!copy) continue;
    EXPECT_TRUE(copy->Path.ends_with(std::string("/") + c.name + ".utf8")) << copy->Path;
    gchar* text = nullptr;
    gsize length = 0;
    ASSERT_TRUE(g_file_get_contents(copy->Path.c_str(), &text, &length, nullptr));
    EXPECT_EQ(std::string(text, length), *c.copied);
    g_free(text);
    app::RemoveSubtitleCopy(*copy);
    EXPECT_FALSE(g_file_test(copy->Folder.c_str(), G_FILE_TEST_EXISTS));
  }
  EXPECT_FALSE(app::MakeSubtitleCopyOfAccentedText(dir.File("missing.srt"), dir.Path()).has_value());
}

}  // namespace
