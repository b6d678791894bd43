// The program used as a person uses it: started with no arguments, driven only through its window
// with the mouse and the keyboard, a clip picked in the real GTK file chooser and played by the real
// MPlayer. What the test checks is what a person can see (the title, the picture in the player view,
// the texts of the time labels) plus the debug lines on standard output and the MPlayer process.
//
// With VIDMORA_SCREENSHOT_DIR set, the first run also saves a picture of the window while the clip
// plays, with both time labels filled in (scripts/readme-screenshot.sh).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include "tests/app/e2e_session.h"

namespace {

using namespace std::chrono_literals;
using e2e::Fixed3;
using e2e::kProduct;
using e2e::Layout;
using e2e::Rect;
using e2e::Session;
using e2e::SetPositionLines;
using e2e::StartsWith;
using e2e::TimeText;
using testsupport::Pixels;
using testsupport::WaitUntil;

// Open a clip, watch it play, pause it, step around while paused, drag the track bar, let it play to
// its end, play it again with Space, open it again and close the window while it plays.
TEST(EndToEnd, OpenPlayPauseStepDragPlayToEndThenCloseWhilePlaying) {
  Session session(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP);
  ASSERT_TRUE(session.FindWindow()) << "the program showed no window titled \"" << kProduct << "\"";
  const Layout& w = session.Window();
  const double length = e2e::ClipLength(session.Clip());
  ASSERT_GT(length, 2.0) << "MPlayer reports no usable length for the test clip";
  const std::string lengthText = TimeText(length);
  const int lengthSeconds = static_cast<int>(length);

  // Before any file: the labels show their names, and the length is nowhere.
  ASSERT_TRUE(WaitUntil([&] { return session.LengthShows("LbDuree"); }));
  EXPECT_TRUE(session.PositionShows("LbPos"));
  EXPECT_FALSE(session.LengthShows(lengthText));

  // Open: the chooser, the path typed, Return. The title becomes the path, MPlayer starts with the
  // window's settings, the length label shows the clip's length and the picture moves.
  ASSERT_TRUE(session.OpenFile(session.Clip()));
  {
    const auto lines = session.Lines();
    const auto play = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return StartsWith(l, "TCustomMPlayerControl.Play -"); });
    ASSERT_NE(play, lines.end());
    EXPECT_TRUE(
        StartsWith(*play, "TCustomMPlayerControl.Play -slave -quiet -identify -volume 150 -vf screenshot -wid "))
        << *play;
    EXPECT_TRUE(play->ends_with(" -vo x11 -zoom -fs -nostop-xscreensaver \"" + session.Clip() + "\"")) << *play;
  }
  const pid_t firstPlayer = session.MPlayer();
  ASSERT_NE(firstPlayer, 0) << "no MPlayer runs under the program";
  EXPECT_TRUE(WaitUntil([&] { return session.LengthShows(lengthText); }))
      << "the length label does not show " << lengthText;
  ASSERT_TRUE(session.WaitForMovingPicture());
  // The position label counts up while the clip plays.
  double shown = -1;
  EXPECT_TRUE(WaitUntil([&] { return (shown = session.PositionShown(length)) >= 0.1; }))
      << "the position label shows no time of the clip";
  const double firstShown = shown;
  EXPECT_TRUE(WaitUntil([&] { return session.PositionShown(length) > firstShown; }))
      << "the position label stays at " << firstShown;
  if (const char* dir = std::getenv("VIDMORA_SCREENSHOT_DIR")) {
    EXPECT_TRUE(e2e::SavePng(w.Client, std::string(dir) + "/playing.png"));
  }

  // Play/Pause: the picture stands still while MPlayer stays and the title keeps the path; the top
  // bar says "pause".
  ASSERT_TRUE(session.Click(w.Play()));
  ASSERT_TRUE(Session::WaitForStill([&] { return session.View(); }, 800ms))
      << "the picture kept moving after Play/Pause";
  EXPECT_TRUE(WaitUntil([&] { return session.ModeShows("pause"); })) << "the pause is not shown";
  const Pixels pausedPicture = session.View();
  EXPECT_EQ(session.MPlayer(), firstPlayer);
  EXPECT_EQ(session.Title(), session.Clip());

  // "-->" then "<--" while paused: each reads the position and seeks one second from it; stepping
  // back never goes below 0.
  double read = 0, written = 0;
  ASSERT_TRUE(session.Step(w.Avancer(), read, written));
  EXPECT_NEAR(written, read + 1.0, 0.0015);
  for (int presses = 0; written > 0.0; ++presses) {
    ASSERT_LT(presses, 6) << "stepping back never reached 0";
    ASSERT_TRUE(session.Step(w.Reculer(), read, written));
    EXPECT_NEAR(written, std::max(read - 1.0, 0.0), 0.0015);
  }
  EXPECT_EQ(Fixed3(written), "0.000");
  // The next position report shows the stored target while paused.
  EXPECT_TRUE(WaitUntil([&] { return session.PositionShows("00:00:00,000"); }));

  // Drag the thumb (now at 0) to the right end: every change seeks to a whole second, upwards, up to
  // the length's whole seconds. The press is on the thumb's right part, which the position label
  // does not cover.
  {
    const std::size_t before = session.Lines().size();
    const Rect bar = w.TrackBar();
    std::vector<std::pair<int, int>> path;
    for (int x = bar.X + 28; x <= bar.X + bar.W + 30; x += 10) path.emplace_back(x, bar.CenterY());
    e2e::Raise(session.Xid());
    ASSERT_TRUE(e2e::Drag(path));
    const std::string last = "Set Position to  " + Fixed3(lengthSeconds);
    ASSERT_TRUE(WaitUntil([&] {
      const auto seeks = SetPositionLines(session.Lines(), before);
      return !seeks.empty() && seeks.back() == last;
    })) << "the drag did not end with \""
        << last << "\"";
    int previous = 0;
    for (const std::string& seek : SetPositionLines(session.Lines(), before)) {
      const double target = std::strtod(seek.c_str() + 17, nullptr);
      EXPECT_EQ(seek, "Set Position to  " + Fixed3(std::trunc(target))) << "not a whole second";
      EXPECT_GT(static_cast<int>(target), previous) << seek;
      previous = static_cast<int>(target);
    }
  }

  // Two quick presses of "<--": each steps from the target the previous one stored.
  {
    const std::size_t before = session.Lines().size();
    e2e::Raise(session.Xid());
    ASSERT_TRUE(e2e::Clicks(w.Reculer().CenterX(), w.Reculer().CenterY(), 2));
    ASSERT_TRUE(WaitUntil([&] { return SetPositionLines(session.Lines(), before).size() >= 2; }));
    const auto seeks = SetPositionLines(session.Lines(), before);
    EXPECT_EQ(seeks, (std::vector<std::string>{"Set Position to  " + Fixed3(lengthSeconds - 1),
                                               "Set Position to  " + Fixed3(lengthSeconds - 2)}));
  }
  EXPECT_TRUE(WaitUntil([&] { return session.PositionShows(TimeText(lengthSeconds - 2)); }));
  EXPECT_EQ(session.MPlayer(), firstPlayer);

  // Play/Pause again: the picture moves on, the clip plays to its end. The thumb follows the
  // position reports without seeking; the end puts the product's title back and MPlayer is gone,
  // collected by the program.
  const std::size_t resumedAt = session.Lines().size();
  const Pixels thumbAtResume = e2e::Grab(w.TrackBar());
  ASSERT_TRUE(session.Click(w.Play()));
  EXPECT_TRUE(WaitUntil([&] { return session.View().Rgb != pausedPicture.Rgb; })) << "Play/Pause did not resume";
  EXPECT_TRUE(
      WaitUntil([&] { return e2e::Grab(w.TrackBar()).Rgb != thumbAtResume.Rgb || session.Title() == kProduct; }) &&
      session.Title() == session.Clip())
      << "the thumb did not follow the position before the end";
  ASSERT_TRUE(WaitUntil([&] { return session.Title() == kProduct; }, 30s)) << "the end of the clip kept the title";
  ASSERT_TRUE(WaitUntil([&] { return e2e::MPlayerChildren(session.Program().Pid()).empty(); }))
      << "MPlayer is still there, or was never collected, after the end of the clip";
  {
    const auto lines = session.Lines();
    EXPECT_TRUE(SetPositionLines(lines, resumedAt).empty()) << "position reports made the track bar seek";
    const auto exit = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(resumedAt), lines.end(),
                                   [](const std::string& l) { return StartsWith(l, "ExitStatus="); });
    ASSERT_NE(exit, lines.end());
    EXPECT_TRUE(*exit == "ExitStatus=0" || *exit == "ExitStatus=-1") << *exit;
  }
  EXPECT_TRUE(session.LengthShows(lengthText)) << "the labels keep their last values";
  EXPECT_FALSE(session.ModeShows("pause"));

  // Space after the end: the same clip again, from its beginning, in a new MPlayer.
  e2e::Focus(session.Xid());
  ASSERT_TRUE(e2e::Keys("space"));
  ASSERT_TRUE(WaitUntil([&] { return session.Title() == session.Clip(); })) << "Space did not play the clip again";
  const pid_t againPlayer = session.MPlayer();
  ASSERT_NE(againPlayer, 0);
  EXPECT_NE(againPlayer, firstPlayer);
  ASSERT_TRUE(session.WaitForMovingPicture());
  EXPECT_TRUE(WaitUntil([&] { return session.PositionShown(1.5) >= 0.0; }))
      << "the clip did not play again from its beginning";

  // Open the same file again; close the window while it plays: the program ends with 0 and takes
  // its MPlayer with it.
  ASSERT_TRUE(session.OpenFile(session.Clip()));
  const pid_t secondPlayer = session.MPlayer();
  ASSERT_NE(secondPlayer, 0);
  ASSERT_TRUE(session.WaitForMovingPicture());
  const std::size_t closingAt = session.Lines().size();
  ASSERT_TRUE(session.CloseAndWaitForExit());
  {
    const auto lines = session.Lines();
    EXPECT_NE(std::find(lines.begin() + static_cast<std::ptrdiff_t>(closingAt), lines.end(), "ExitStatus=-1"),
              lines.end())
        << "closing the window did not stop the running player";
  }
  EXPECT_TRUE(WaitUntil([&] { return !e2e::MPlayerAlive(secondPlayer); })) << "MPlayer outlived the program";
}

// The buttons do nothing before a file is open; the jump button pauses and seeks to one minute; a
// cancelled chooser leaves the paused player alone; closing the window while paused ends all.
TEST(EndToEnd, JumpButtonPausesAndSeeksCancelChangesNothingCloseWhilePaused) {
  Session session(VIDMORA_PROGRAM, VIDMORA_E2E_CLIP);
  ASSERT_TRUE(session.FindWindow());
  const Layout& w = session.Window();

  // Before any file: the transport buttons do nothing. The chooser opening after them shows that
  // the program has handled the earlier clicks.
  for (const Rect& button : {w.Play(), w.Avancer(), w.Reculer(), w.Jump()}) ASSERT_TRUE(session.Click(button));
  const e2e::XWindow first = session.OpenDialog();
  ASSERT_NE(first, 0u);
  for (const std::string& line : session.Lines())
    EXPECT_TRUE(StartsWith(line, "TWSMPlayerControl.CreateHandle ")) << line;
  EXPECT_TRUE(e2e::LiveMPlayerChildren(session.Program().Pid()).empty());
  ASSERT_TRUE(e2e::Keys("Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !session.DialogOpen(); }));
  EXPECT_EQ(session.Title(), kProduct);

  ASSERT_TRUE(session.OpenFile(session.Clip()));
  const pid_t player = session.MPlayer();
  ASSERT_NE(player, 0);
  ASSERT_TRUE(session.WaitForMovingPicture());

  // "00:01:00,000": pause, then seek to 60 s.
  const std::size_t before = session.Lines().size();
  ASSERT_TRUE(session.Click(w.Jump()));
  ASSERT_TRUE(WaitUntil([&] { return !SetPositionLines(session.Lines(), before).empty(); }));
  EXPECT_EQ(SetPositionLines(session.Lines(), before), std::vector<std::string>{"Set Position to  60.000"});
  ASSERT_TRUE(Session::WaitForStill([&] { return session.View(); }, 800ms)) << "the jump button did not pause";
  EXPECT_EQ(session.MPlayer(), player);

  // A cancelled chooser: same player, same title, still paused, nothing logged.
  const std::size_t beforeCancel = session.Lines().size();
  ASSERT_NE(session.OpenDialog(), 0u);
  ASSERT_TRUE(e2e::Keys("Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !session.DialogOpen(); }));
  EXPECT_EQ(session.Title(), session.Clip());
  EXPECT_EQ(session.MPlayer(), player);
  EXPECT_EQ(session.Lines().size(), beforeCancel);
  // Still, not equal to the earlier picture: under load the frame at the seek target can land after
  // the picture had looked still for a moment, and the chooser may have covered part of the view.
  // A player that resumed would keep the picture moving.
  EXPECT_TRUE(Session::WaitForStill([&] { return session.View(); }, 800ms)) << "the player resumed";
  EXPECT_EQ(session.MPlayer(), player);

  // Closing while paused ends the program, and its paused MPlayer with it.
  ASSERT_TRUE(session.CloseAndWaitForExit());
  const auto lines = session.Lines();
  EXPECT_NE(std::find(lines.begin() + static_cast<std::ptrdiff_t>(beforeCancel), lines.end(), "ExitStatus=-1"),
            lines.end());
  EXPECT_TRUE(WaitUntil([&] { return !e2e::MPlayerAlive(player); })) << "the paused MPlayer outlived the program";
}

// A long clip: the jump button shows one minute at once and the next step counts from it; a click on
// the track bar jumps to the point clicked; a shorter clip opened next starts at its beginning; a file
// that is not media is told in the window.
TEST(EndToEnd, JumpIsShownAtOnceNextFileStartsAtItsBeginningAndAFailureIsTold) {
  Session session(VIDMORA_PROGRAM, VIDMORA_E2E_LONG_CLIP);
  ASSERT_TRUE(session.FindWindow());
  const Layout& w = session.Window();
  ASSERT_TRUE(session.OpenFile(session.Clip()));
  ASSERT_TRUE(session.WaitForMovingPicture());
  ASSERT_TRUE(WaitUntil([&] { return session.PositionShown(5.0) >= 0.5; }));

  // "00:01:00,000" while playing: the label shows one minute while paused, and stays there; "-->"
  // reads one minute and goes to 61 s.
  const std::size_t beforeJump = session.Lines().size();
  ASSERT_TRUE(session.Click(w.Jump()));
  ASSERT_TRUE(WaitUntil([&] { return !SetPositionLines(session.Lines(), beforeJump).empty(); }));
  EXPECT_TRUE(WaitUntil([&] { return session.PositionShows("00:01:00,000"); }))
      << "the position label does not show the jump's target";
  ASSERT_TRUE(Session::WaitForStill([&] { return session.View(); }, 800ms));
  EXPECT_TRUE(session.PositionShows("00:01:00,000")) << "a late answer took the target back";
  double read = 0, written = 0;
  ASSERT_TRUE(session.Step(w.Avancer(), read, written));
  EXPECT_EQ(Fixed3(read), "60.000");
  EXPECT_EQ(Fixed3(written), "61.000");
  EXPECT_TRUE(WaitUntil([&] { return session.PositionShows("00:01:01,000"); }));

  // A left click a quarter of the way along the track bar, far from the thumb at 61: one seek to the
  // second under the pointer (GTK's own click would page one second towards it), which the position
  // label shows. Where exactly depends on the thumb's length in the theme: within a few seconds.
  {
    const std::size_t beforeClick = session.Lines().size();
    const Rect bar = w.TrackBar();
    e2e::Raise(session.Xid());
    ASSERT_TRUE(e2e::Click(bar.X + bar.W / 4, bar.CenterY()));
    ASSERT_TRUE(WaitUntil([&] { return !SetPositionLines(session.Lines(), beforeClick).empty(); }));
    const std::string seek = SetPositionLines(session.Lines(), beforeClick).front();
    const double target = std::strtod(seek.c_str() + 17, nullptr);
    EXPECT_EQ(seek, "Set Position to  " + Fixed3(std::trunc(target))) << "not a whole second";
    EXPECT_NEAR(target, 90.0 / 4, 4.0) << seek;
    EXPECT_TRUE(WaitUntil([&] { return session.PositionShows(TimeText(target)); }))
        << "the position label does not show " << TimeText(target);
    EXPECT_EQ(SetPositionLines(session.Lines(), beforeClick).size(), 1u) << "the click moved the thumb more than once";
  }

  // A 3 s clip over the thumb: it plays from its start, and nothing seeks it.
  const std::string shortClip = session.Clip() + ".short.avi";
  std::filesystem::copy_file(VIDMORA_E2E_CLIP, shortClip);
  const std::size_t beforeShort = session.Lines().size();
  ASSERT_TRUE(session.OpenFile(shortClip));
  ASSERT_TRUE(session.WaitForMovingPicture());
  EXPECT_TRUE(WaitUntil([&] { return session.PositionShown(1.0) >= 0.1; }))
      << "the short clip's first positions are not at its start";
  EXPECT_TRUE(SetPositionLines(session.Lines(), beforeShort).empty()) << "opening the short clip sought";

  // Notes named like a film: the window says so, with MPlayer's reason, and the title is back.
  const std::string notes = session.Clip() + ".notes.avi";
  std::ofstream(notes) << "These are notes, not a film.\n";
  ASSERT_TRUE(session.ChooseFile(notes));
  const std::string message = "Impossible de lire « " + notes + " » : ";
  EXPECT_TRUE(WaitUntil([&] { return session.ErrorText().find(message) != std::string::npos; }))
      << "no message on standard error: " << session.ErrorText();
  EXPECT_TRUE(WaitUntil([&] { return session.Title() == kProduct; }));
  EXPECT_TRUE(WaitUntil([&] { return e2e::LiveMPlayerChildren(session.Program().Pid()).empty(); }));
  // Above the player view, a bar in the colour of errors (neither the black view nor a grey) over
  // most of the area's width.
  EXPECT_TRUE(WaitUntil([&] {
    const Pixels area = e2e::Grab(w.MessageArea());
    int coloured = 0;
    for (int x = 0; x < area.Width; ++x) {
      const std::uint32_t c = area.At(x, area.Height / 4);
      const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 0xff), b = static_cast<int>(c & 0xff);
      coloured += std::max({r, g, b}) - std::min({r, g, b}) > 60;
    }
    return coloured > area.Width / 2;
  })) << "the window shows no message bar";
  ASSERT_TRUE(session.CloseAndWaitForExit());
}

// Opens the menu on the picture with a real right-click in the middle of the picture and clicks its
// items `path` one after the other (a submenu's item, then an item of that submenu), each read off the
// screen where its menu opened (at the pointer or beside its item, towards the screen's room); returns
// once the menu has gone.
::testing::AssertionResult ChooseInMenu(Session& session, const std::vector<std::string>& path) {
  const Rect view = session.Window().View();
  int x = view.CenterX();
  const int y = view.CenterY();
  GdkScreen* screen = gdk_screen_get_default();
  e2e::TextFinder menuText("");
  e2e::Raise(session.Xid());
  if (!e2e::RightClick(x, y)) return ::testing::AssertionFailure() << "xdotool failed";
  Rect area;
  std::optional<std::pair<int, int>> where;
  for (const std::string& caption : path) {
    area = Rect{x, 0, std::min(420, gdk_screen_get_width(screen) - x), gdk_screen_get_height(screen)};
    if (!WaitUntil([&] { return (where = menuText.Where(e2e::Grab(area), caption)).has_value(); }))
      return ::testing::AssertionFailure() << "no menu with \"" << caption << "\" opened at the pointer";
    // GTK takes a click on an item only once the menu has been open for half a second: the item's line
    // stays as it is for longer than that first.
    const Rect line{area.X, area.Y + where->second - 8, area.W, 16};
    if (!Session::WaitForStill([&] { return e2e::Grab(line); }, 700ms))
      return ::testing::AssertionFailure() << "the menu's line \"" << caption << "\" kept changing";
    if (!e2e::Click(area.X + where->first, area.Y + where->second))
      return ::testing::AssertionFailure() << "xdotool failed";
    // A submenu opens beside its item, to the right of the text clicked.
    x = area.X + where->first;
  }
  if (!WaitUntil([&] { return !menuText.Where(e2e::Grab(area), path.back()); }))
    return ::testing::AssertionFailure() << "the menu stayed after \"" << path.back() << "\" was clicked";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ChooseInMenu(Session& session, const std::string& caption) {
  return ChooseInMenu(session, std::vector<std::string>{caption});
}

// The menu on the picture, opened with a real right-click while a clip plays: "Lecture/Pause" pauses as
// Space does, "Avancer de 10 s" reads the position and seeks 10 s on as Shift+Right does.
TEST(EndToEnd, TheMenuOnThePictureRunsTheItemChosen) {
  Session session(VIDMORA_PROGRAM, VIDMORA_E2E_LONG_CLIP);
  ASSERT_TRUE(session.FindWindow());
  ASSERT_TRUE(session.OpenFile(session.Clip()));
  ASSERT_TRUE(session.WaitForMovingPicture());
  const pid_t player = session.MPlayer();

  ASSERT_TRUE(ChooseInMenu(session, "Lecture/Pause"));
  EXPECT_TRUE(WaitUntil([&] { return session.ModeShows("pause"); })) << "the pause is not shown";
  EXPECT_TRUE(Session::WaitForStill([&] { return session.View(); }, 800ms)) << "the picture kept moving";

  const std::size_t before = session.Lines().size();
  ASSERT_TRUE(ChooseInMenu(session, "Avancer de 10 s"));
  ASSERT_TRUE(WaitUntil([&] { return !SetPositionLines(session.Lines(), before).empty(); }));
  const auto lines = session.Lines();
  const auto read = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(),
                                 [](const std::string& l) { return StartsWith(l, "Get Position "); });
  ASSERT_NE(read, lines.end());
  const double from = std::strtod(read->c_str() + 13, nullptr);
  const auto seeks = SetPositionLines(lines, before);
  ASSERT_EQ(seeks.size(), 1u);
  const double to = std::strtod(seeks.front().c_str() + 17, nullptr);
  EXPECT_NEAR(to, from + 10.0, 0.0015) << *read << " then " << seeks.front();
  EXPECT_TRUE(WaitUntil([&] { return session.PositionShows(TimeText(to)); }))
      << "the position label does not show " << TimeText(to);
  EXPECT_EQ(session.MPlayer(), player);
  ASSERT_TRUE(session.CloseAndWaitForExit());
}

// The light pixels of the bottom fifth of the picture, where MPlayer writes subtitles in white (their
// smoothed edges included: at this size the letters are a few pixels high).
std::vector<bool> WhiteAtTheBottom(const Pixels& picture) {
  std::vector<bool> white;
  for (int y = picture.Height * 4 / 5; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) {
      const std::uint32_t c = picture.At(x, y);
      white.push_back((c >> 16) >= 0xc0 && ((c >> 8) & 0xff) >= 0xc0 && (c & 0xff) >= 0xc0);
    }
  return white;
}

std::size_t Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

// A film with two subtitle tracks: the menu on the picture chooses none, then the English track, then
// the French one, with real clicks; the text MPlayer draws on the picture comes and changes with it.
TEST(EndToEnd, TheMenuOnThePictureChoosesTheSubtitles) {
  Session session(VIDMORA_PROGRAM, VIDMORA_E2E_TRACKS);
  ASSERT_TRUE(session.FindWindow());
  ASSERT_TRUE(session.OpenFile(session.Clip()));
  ASSERT_TRUE(session.WaitForMovingPicture());
  // Back at the beginning, MPlayer reads the first subtitle of the track chosen again (0.5 s to 4 s);
  // the bottom of the picture is read between 1 s and 3 s, once it holds: MPlayer sizes its letters
  // anew a moment after the notice bar took room above the picture.
  auto bottomOfTheText = [&] {
    std::vector<bool> previous;
    for (int round = 0; round < 2; ++round) {
      EXPECT_TRUE(e2e::Keys("Home"));
      bool back = false;
      EXPECT_TRUE(WaitUntil([&] {
        const double at = session.PositionShown(3.0);
        back = back || (at >= 0.0 && at < 1.0);
        return back && at >= 1.0;
      })) << "Home did not go back, or no position between 1 s and 3 s";
      previous = WhiteAtTheBottom(session.View());
    }
    return previous;
  };
  std::vector<std::vector<bool>> seen;
  for (const char* item : {"Aucun", "2 — eng — English", "1 — fre — Français"}) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(ChooseInMenu(session, std::vector<std::string>{"Sous-titres", item}));
    e2e::Focus(session.Xid());
    seen.push_back(bottomOfTheText());
  }
  const std::size_t english = Differing(seen[1], seen[0]);
  EXPECT_GT(english, 30u) << "no text on the picture with the English subtitles";
  EXPECT_GT(Differing(seen[2], seen[0]), 30u) << "no text on the picture with the French subtitles";
  EXPECT_GT(Differing(seen[2], seen[1]), english / 4) << "the same text for both tracks";
  ASSERT_TRUE(session.CloseAndWaitForExit());
}

}  // namespace
