// Playlists as other programs and people write them, read into local files, and the list written
// back as ".m3u8".
#include "app/logic/playlist_files.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using app::PlaylistEntry;
using app::PlaylistFormat;

// One playlist as read. The entries are file, title and length, with −1 for no length. notLocal
// counts entries skipped as not local files, and longLines counts lines skipped for being too
// long.
struct Case {
  std::string what;
  PlaylistFormat format;
  std::string bytes;
  std::vector<PlaylistEntry> entries;
  std::size_t notLocal = 0;
  std::size_t longLines = 0;
};

TEST(PlaylistFilesTest, RealWorldVariantsReadIntoLocalFiles) {
  // One byte over the most a line may hold.
  const std::string endless(app::kMostPlaylistLineBytes + 1, 'x');
  // A relative name is joined to "/pl", and ".." is resolved, so "../c.avi" gives "/c.avi". A
  // backslash stays a name character. In the URI case four are counted: http, the host "nas", the
  // drive path and rtsp. Pls entries follow their numbers, not their order in the file, and keys
  // match in any case. "Title9" without a "File9", and "FileX", give nothing.
  const std::vector<Case> cases = {
      {"extended, relative and absolute, titles with commas",
       PlaylistFormat::M3u,
       "#EXTM3U\n#EXTINF:123,Artist, The - Song, live\nmusic/a.mp3\n#EXTINF:-1,\n/abs/b.ogg\n",
       {{"/pl/music/a.mp3", "Artist, The - Song, live", 123}, {"/abs/b.ogg", "", -1}}},
      {"CRLF, a byte order mark, no #EXTM3U, blanks and comments",
       PlaylistFormat::M3u,
       "\xEF\xBB\xBF# made by hand\r\n\r\n  a.avi  \r\n#EXTINF:5.5,Five\r\n..\\b.avi\r\n../c.avi",
       {{"/pl/a.avi", "", -1}, {"/pl/..\\b.avi", "Five", 5.5}, {"/c.avi", "", -1}}},
      {"attributes before the title, a comma inside their quotes",
       PlaylistFormat::M3u,
       "#EXTM3U\n#EXTINF:-1 tvg-name=\"a,b\" group=\"x\",Chaîne, une\n/v/1.ts\n",
       {{"/v/1.ts", "Chaîne, une", -1}}},
      {"file: URIs, with and without localhost; other machines and schemes skipped and counted",
       PlaylistFormat::M3u,
       "file:///m/%C3%89t%C3%A9%20100%25.avi\nhttp://example.org/s.mp3\nfile://localhost/m/b.avi\n"
       "FILE:///m/c.avi\nfile://nas/d.avi\nC:\\Music\\e.mp3\nrtsp://cam/live\n",
       {{"/m/Été 100%.avi", "", -1}, {"/m/b.avi", "", -1}, {"/m/c.avi", "", -1}},
       4},
      {"a title is for the next entry only, and is lost on a skipped one",
       PlaylistFormat::M3u,
       "#EXTINF:10,Web\nhttp://x/y\n/z.avi\n",
       {{"/z.avi", "", -1}},
       1},
      {"Latin-1 names kept as the bytes the file system has",
       PlaylistFormat::M3u,
       "#EXTINF:7,\xE9t\xE9\n\xE9t\xE9.mp3\n",
       {{"/pl/\xE9t\xE9.mp3", "\xE9t\xE9", 7}}},
      {"an endless line is skipped, the rest read",
       PlaylistFormat::M3u,
       "a.avi\n" + endless + "\nb.avi\n",
       {{"/pl/a.avi", "", -1}, {"/pl/b.avi", "", -1}},
       0,
       1},
      {"pls: numbered in any order, titles and lengths, in any case",
       PlaylistFormat::Pls,
       "[playlist]\r\nNumberOfEntries=3\r\nTitle2=Deux, enfin\r\nFile2=/m/2.ogg\r\nfile1=un.ogg\r\nLength1=61\r\n"
       "File3=http://radio/stream\r\nLength2=-1\r\nVersion=2\r\n",
       {{"/pl/un.ogg", "", 61}, {"/m/2.ogg", "Deux, enfin", -1}},
       1},
      {"pls: a title without its file, and keys that are no entry",
       PlaylistFormat::Pls,
       "[playlist]\nTitle9=nothing\nFileX=/bad\nFile1=/ok.avi\nnoise\n",
       {{"/ok.avi", "", -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "/pl" stands for the playlist's own folder, the base for relative names.
    const app::PlaylistContent content = app::ReadPlaylist(c.bytes, c.format, "/pl");
    EXPECT_EQ(content.Entries, c.entries);
    EXPECT_EQ(content.NotLocal, c.notLocal);
    EXPECT_EQ(content.LongLines, c.longLines);
    // Every case here is text, even with Latin-1 bytes in it.
    EXPECT_FALSE(content.NotText);
  }
}

TEST(PlaylistFilesTest, BytesThatAreNoTextGiveNothing) {
  // The length is given because the bytes hold NULs; "/a.avi" after them must not be read as an
  // entry.
  const std::string picture("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\n/a.avi\n", 22);
  const app::PlaylistContent content = app::ReadPlaylist(picture, PlaylistFormat::M3u, "/pl");
  EXPECT_TRUE(content.NotText);
  EXPECT_TRUE(content.Entries.empty());
  // FirstNotLocal keeps the first skipped entry as it was written.
  EXPECT_EQ(app::ReadPlaylist("http://a/b\n", PlaylistFormat::M3u, "/").FirstNotLocal, "http://a/b");
}

// Only the extension counts, in any case; a name that merely is "m3u", with no dot, has no format.
TEST(PlaylistFilesTest, FormatsAreKnownByTheirNames) {
  EXPECT_EQ(app::PlaylistFormatOf("/a/list.m3u"), PlaylistFormat::M3u);
  EXPECT_EQ(app::PlaylistFormatOf("/a/LIST.M3U8"), PlaylistFormat::M3u);
  EXPECT_EQ(app::PlaylistFormatOf("radio.Pls"), PlaylistFormat::Pls);
  EXPECT_EQ(app::PlaylistFormatOf("/a/m3u"), std::nullopt);
  EXPECT_EQ(app::PlaylistFormatOf("/a/clip.avi"), std::nullopt);
}

TEST(PlaylistFilesTest, WrittenListsReadBackAsTheSameEntries) {
  // Names chosen to be hard to write as lines: commas and quotes, a Latin-1 byte, a line feed in a
  // name and a title, a leading "#", spaces at both ends, and "http:" inside a path.
  const std::vector<PlaylistEntry> entries = {
      {"/m/Été, \"live\".mkv", "Été, live", 61.4}, {"/m/plain.avi", "", -1},    {"/m/\xE9t\xE9 latin1.mp3", "", 12},
      {"/m/line\nbreak.avi", "two\nlines", -1},    {"/m/#hash first?", "", -1}, {"/m/ spaced .avi", "", -1},
      {"/m/http:not-a-uri.avi", "", -1},
  };
  const std::string text = app::WriteM3u8(entries);
  EXPECT_TRUE(
      text.starts_with("#EXTM3U\n#EXTINF:61,Été, live\n/m/Été, \"live\".mkv\n/m/plain.avi\n#EXTINF:12,\nfile:///"))
      << text;
  EXPECT_TRUE(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) << text;

  // A different base folder: the entries can only come back the same if each was written absolute
  // or as a URI.
  const app::PlaylistContent back = app::ReadPlaylist(text, PlaylistFormat::M3u, "/elsewhere");
  ASSERT_EQ(back.Entries.size(), entries.size()) << text;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].File);
    EXPECT_EQ(back.Entries[i].File, entries[i].File);
    // Lengths come back rounded to whole seconds; −1 stays −1.
    EXPECT_EQ(back.Entries[i].Length, entries[i].Length < 0 ? -1 : std::round(entries[i].Length));
  }
  EXPECT_EQ(back.Entries[0].Title, "Été, live");
  // A line feed in a title comes back as a space.
  EXPECT_EQ(back.Entries[3].Title, "two lines");
}

}  // namespace
