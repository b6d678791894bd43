// The program started with files on its command line, under a window manager on a display of its
// own, driven with real key presses: the first file plays at once, Space pauses, an arrow steps,
// F and Escape go into fullscreen and out, the next file follows the first's natural end, P goes
// back, and Ctrl+Q ends the program.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "tests/app/e2e_session.h"

namespace {

using namespace std::chrono_literals;
using e2e::Rect;
using e2e::Session;
using e2e::SetPositionLines;
using e2e::StartsWith;
using testsupport::WaitUntil;

bool Same(const Rect& a, const Rect& b) { return a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H; }

std::size_t PlayLines(const std::vector<std::string>& lines) {
  std::size_t count = 0;
  for (const std::string& line : lines) count += StartsWith(line, "TCustomMPlayerControl.Play -");
  return count;
}

TEST(EndToEndEveryday, KeysFullScreenAndATwoFileListFromTheCommandLine) {
  // "-x" after "--" is a file of the working directory; "../juillet clip.avi" a name relative to it.
  Session session(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP, {"--", "-x", "../juillet clip.avi"}, {"-x"});
  const std::string clip = session.Clip();
  const std::string first = clip.substr(0, clip.rfind('/')) + "/work/-x";
  ASSERT_TRUE(session.FindWindow(first)) << "no window titled with the first file";
  ASSERT_TRUE(session.WaitForMovingPicture());
  {
    const auto lines = session.Lines();
    ASSERT_EQ(PlayLines(lines), 1u);
  }
  e2e::Focus(session.Xid());

  // Space pauses and resumes, as "Play/Pause" does.
  ASSERT_TRUE(e2e::Keys("space"));
  EXPECT_TRUE(Session::WaitForStill([&] { return session.View(); }, 800ms)) << "Space did not pause";
  // Right steps one second from where the player stands, with the button's debug lines.
  const std::size_t from = session.Lines().size();
  ASSERT_TRUE(e2e::Keys("Right"));
  ASSERT_TRUE(WaitUntil([&] { return SetPositionLines(session.Lines(), from).size() == 1; }));
  {
    const auto lines = session.Lines();
    std::string read;
    for (std::size_t i = from; i < lines.size(); ++i)
      if (StartsWith(lines[i], "Get Position ")) read = lines[i].substr(13);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(SetPositionLines(lines, from)[0], "Set Position to  " + e2e::Fixed3(std::stod(read) + 1.0));
  }
  ASSERT_TRUE(e2e::Keys("space"));
  ASSERT_TRUE(session.WaitForMovingPicture());

  // F: the window manager's fullscreen, the whole screen; Escape gives back the place and the size.
  const Rect before = e2e::ScreenRect(session.Xid());
  const int screenW = gdk_screen_get_width(gdk_screen_get_default());
  const int screenH = gdk_screen_get_height(gdk_screen_get_default());
  ASSERT_TRUE(e2e::Keys("f"));
  EXPECT_TRUE(WaitUntil([&] {
    return Same(e2e::ScreenRect(session.Xid()), Rect{0, 0, screenW, screenH});
  })) << "F did not make the window fill the screen";
  ASSERT_TRUE(e2e::Keys("Escape"));
  EXPECT_TRUE(WaitUntil([&] { return Same(e2e::ScreenRect(session.Xid()), before); }))
      << "Escape did not give back the window's place and size";

  // The first file ends by itself and the second starts: its path becomes the title.
  EXPECT_TRUE(WaitUntil([&] { return session.Title() == clip; }, 40s)) << "the second file did not follow";
  EXPECT_EQ(PlayLines(session.Lines()), 2u);
  // P goes back to the first file.
  e2e::Focus(session.Xid());
  ASSERT_TRUE(e2e::Keys("p"));
  EXPECT_TRUE(WaitUntil([&] { return session.Title() == first; })) << "P did not go back to the first file";
  EXPECT_EQ(PlayLines(session.Lines()), 3u);

  // Ctrl+Q closes the window as the window manager's close does: the program ends with 0.
  ASSERT_TRUE(e2e::Keys("ctrl+q"));
  ASSERT_TRUE(WaitUntil([&] { return session.Program().Ended(); }));
  EXPECT_TRUE(WIFEXITED(session.Program().WaitStatus()) && WEXITSTATUS(session.Program().WaitStatus()) == 0);
}

// Speed, loop and screenshot from the keyboard, with the program's own pictures folder: the file named
// relative to the working directory still plays after the program moved into that folder.
TEST(EndToEndEveryday, SpeedLoopAndScreenshotFromTheKeys) {
  Session session(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP, {"../juillet clip.avi"});
  const std::string clip = session.Clip();
  ASSERT_TRUE(session.FindWindow(clip)) << "no window titled with the file";
  ASSERT_TRUE(session.WaitForMovingPicture());
  e2e::Focus(session.Xid());
  const pid_t mplayer = session.MPlayer();
  ASSERT_NE(mplayer, 0);

  // L, then "]" seven times: the top bar shows the speed (1.1 to the 7th), and the 3 s clip comes
  // back to its start instead of ending, with the same MPlayer.
  ASSERT_TRUE(e2e::Keys("l"));
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(e2e::Keys("bracketright"));
  EXPECT_TRUE(WaitUntil([&] { return session.ModeShows("×1.95"); })) << "the speed is not shown";
  double highest = 0.0;
  bool wrapped = false;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const double shown = session.PositionShown(3.1);
        if (shown >= 0.0 && shown < 1.0 && highest >= 2.0) wrapped = true;
        highest = std::max(highest, shown);
        return wrapped;
      },
      40s))
      << "the looping clip did not come back to its start";
  EXPECT_EQ(session.MPlayer(), mplayer);
  EXPECT_EQ(session.Title(), clip);
  for (const std::string& line : session.Lines()) EXPECT_FALSE(StartsWith(line, "ExitStatus=")) << line;

  // S: a screenshot of the picture's size in the pictures folder's "Vidmora".
  ASSERT_TRUE(e2e::Keys("s"));
  const std::string shot = session.Pictures() + "/Vidmora/shot0001.png";
  GdkPixbuf* image = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return (image = gdk_pixbuf_new_from_file(shot.c_str(), nullptr)) != nullptr; }))
      << "no screenshot at " << shot;
  if (image) {
    EXPECT_EQ(gdk_pixbuf_get_width(image), 320);
    EXPECT_EQ(gdk_pixbuf_get_height(image), 240);
    g_object_unref(image);
  }

  // Backspace: normal speed, no longer shown. L again: the clip ends by itself.
  ASSERT_TRUE(e2e::Keys("BackSpace"));
  EXPECT_TRUE(WaitUntil([&] { return !session.ModeShows("×1.95"); })) << "the speed is still shown";
  ASSERT_TRUE(e2e::Keys("l"));
  EXPECT_TRUE(WaitUntil([&] { return session.Title() == e2e::kProduct; }, 20s)) << "the clip did not end";
  ASSERT_TRUE(e2e::Keys("ctrl+q"));
  ASSERT_TRUE(WaitUntil([&] { return session.Program().Ended(); }));
}

}  // namespace
