// The list window of the program started with a playlist of five files, under a window manager
// on a display of its own, with the real MPlayer: with the first file paused, F9 shows the list, a real
// drag takes the second file to the end, a real double-click on the third file's row plays it, and
// once it has ended the fourth, removed from the disk meanwhile, is told as a failure, and the fifth
// and the second follow.
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/e2e_session.h"

namespace {

using namespace std::chrono_literals;
using e2e::Rect;
using e2e::Session;
using testsupport::WaitUntil;

TEST(EndToEndPlaylist, PlaysTheThirdFileOfAPlaylistByDoubleClickAndMovesPastAFileGoneFromTheDisk) {
  const std::vector<std::string> files = {"un.avi", "deux.avi", "trois.avi", "quatre.avi", "cinq.avi"};
  // Entries relative to the playlist's folder, with a title and a comment as players write them.
  const std::string playlist = "#EXTM3U\n# les cinq\n#EXTINF:3,Un\nun.avi\ndeux.avi\ntrois.avi\nquatre.avi\ncinq.avi\n";
  Session session(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP, {"liste.m3u"}, files, {{"liste.m3u", playlist}});
  const std::string clip = session.Clip();
  const std::string work = clip.substr(0, clip.rfind('/')) + "/work/";
  ASSERT_TRUE(session.FindWindow(work + "un.avi")) << "no window titled with the first file";
  ASSERT_TRUE(session.WaitForMovingPicture());
  // Paused, the first file stays while the list is looked at: only the double-click moves on.
  e2e::Focus(session.Xid());
  ASSERT_TRUE(e2e::Keys("space"));
  ASSERT_TRUE(Session::WaitForStill([&] { return session.View(); }, 800ms)) << "Space did not pause";
  ASSERT_TRUE(e2e::Keys("F9"));
  e2e::XWindow list = 0;
  ASSERT_TRUE(WaitUntil([&] { return (list = e2e::FindTopLevel(session.Program().Pid(), "Liste de lecture")) != 0; }))
      << "F9 showed no list window";

  // The rows, read off the screen where the window manager put the list window.
  e2e::TextFinder rowText("", e2e::TextFinder::Ground::List);
  Rect area;
  std::optional<std::pair<int, int>> second, fifth;
  ASSERT_TRUE(WaitUntil([&] {
    area = e2e::ScreenRect(list);
    return area.W > 0 && (second = rowText.Where(e2e::Grab(area), "deux.avi")).has_value() &&
           (fifth = rowText.Where(e2e::Grab(area), "cinq.avi")).has_value();
  })) << "the list window does not show the files";

  // A real drag of the second row to the empty room below the last: it goes to the end of the list.
  // The drag shows the row under the pointer once GTK has begun it; the drop lets the third row up.
  e2e::Raise(list);
  const int x = area.X + second->first;
  const int from = area.Y + second->second;
  const int pitch = (fifth->second - second->second) / 3;  // from one row to the next
  const int to = area.Y + fifth->second + 2 * pitch;
  ASSERT_TRUE(e2e::PressAt(x, from));
  ASSERT_TRUE(e2e::MoveTo(x, from + 20));
  ASSERT_TRUE(e2e::MoveTo(x, to));
  const Rect belowTheRows{area.X, area.Y + fifth->second + 4, area.W, area.H - fifth->second - 4};
  EXPECT_TRUE(WaitUntil([&] { return rowText.Where(e2e::Grab(belowTheRows), "deux.avi").has_value(); }))
      << "no drag began";
  ASSERT_TRUE(e2e::Release());
  std::optional<std::pair<int, int>> third;
  ASSERT_TRUE(WaitUntil([&] {
    third = rowText.Where(e2e::Grab(area), "trois.avi");
    return third && std::abs(third->second - second->second) < pitch / 2;
  })) << "the dragged row did not leave its place";

  // Gone from the disk before its turn comes.
  std::filesystem::remove(work + "quatre.avi");
  ASSERT_TRUE(e2e::Clicks(area.X + third->first, area.Y + third->second, 2));
  EXPECT_TRUE(WaitUntil([&] { return session.Title() == work + "trois.avi"; })) << "the double-click played nothing";

  // The third ends by itself; the fourth is told missing and the list goes on with the fifth, then
  // the second, now the last.
  EXPECT_TRUE(WaitUntil([&] { return session.Title() == work + "deux.avi"; }, 40s))
      << "the list did not move past the missing file to its end";
  EXPECT_NE(session.ErrorText().find("quatre.avi"), std::string::npos) << session.ErrorText();
  std::vector<std::string> started;
  for (const std::string& line : session.Lines())
    if (e2e::StartsWith(line, "TCustomMPlayerControl.Play -")) started.push_back(line.substr(line.rfind(' ') + 1));
  EXPECT_EQ(started, (std::vector<std::string>{work + "un.avi", work + "trois.avi", work + "quatre.avi",
                                               work + "cinq.avi", work + "deux.avi"}));

  e2e::Focus(session.Xid());
  ASSERT_TRUE(e2e::Keys("ctrl+q"));
  ASSERT_TRUE(WaitUntil([&] { return session.Program().Ended(); }));
  EXPECT_TRUE(WIFEXITED(session.Program().WaitStatus()) && WEXITSTATUS(session.Program().WaitStatus()) == 0);
}

}  // namespace
