// The player view with the real MPlayer as the window changes size: the window keeps a view MPlayer
// survives, and a paused picture is drawn again at every new size, with black around it.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/window/window_look.h"
#include "tests/faults/faults_support.h"
#include "tests/player/gtk2/player_view_fixture.h"

namespace {

using faults::WindowTest;
using testsupport::Pixels;
using testsupport::WaitUntil;

// The bounding box of the pixels that are not black, and how many pixels outside `inside` are not.
struct Box {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;  // inclusive; Right < Left when there are none
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
};

Box PictureBox(const Pixels& p) {
  Box box{p.Width, p.Height, -1, -1};
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x)
      if (p.At(x, y) != 0) {
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
        box.Top = std::min(box.Top, y);
        box.Bottom = std::max(box.Bottom, y);
      }
  return box;
}

int NotBlackOutside(const Pixels& p, int left, int right) {
  int n = 0;
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x)
      if ((x < left || x > right) && p.At(x, y) != 0) ++n;
  return n;
}

class ViewTest : public WindowTest {
 protected:
  Pixels View() const { return testsupport::GrabWindow(surfacetest::SurfaceXid(*Control)); }
  void ResizeWindow(int width, int height) { gtk_window_resize(GTK_WINDOW(Form->Handle()), width, height); }
};

using PausedPicture = ViewTest;

// Resized while paused, larger, smaller and larger again: each time MPlayer draws the paused frame at
// the view's new size (4:3, as high as the view, in the middle), everything beside it is black, and
// neither the pause nor the position moves.
TEST_F(PausedPicture, IsDrawnAgainAtEveryNewSizeWithBlackBesideIt) {
  ASSERT_NE(Open(faults::VideoClip()), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1 && PictureBox(View()).Height() > 150; }));
  gtk_button_clicked(GTK_BUTTON(Form->BtPlay->Handle()));
  ASSERT_TRUE(Control->Paused());
  // The answer to a query sent before the pause may still come in.
  const std::size_t pausedAt = Probe.Ticks();
  ASSERT_TRUE(WaitUntil([&] { return Probe.Ticks() >= pausedAt + 4; }));
  const float position = Control->Position();

  for (const auto& [width, height] : {std::pair{800, 500}, std::pair{600, 300}, std::pair{900, 450}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    ResizeWindow(width, height);
    const int viewWidth = width - 2, viewHeight = height - 102;
    ASSERT_TRUE(WaitUntil([&] { return Control->Width() == viewWidth && Control->Height() == viewHeight; }));
    const int pictureWidth = viewHeight * 4 / 3, left = (viewWidth - pictureWidth) / 2;
    Pixels seen;
    EXPECT_TRUE(WaitUntil([&] {
      seen = View();
      const Box box = PictureBox(seen);
      return seen.Width == viewWidth && box.Height() >= viewHeight - 2 && std::abs(box.Left - left) <= 3 &&
             std::abs(box.Width() - pictureWidth) <= 4;
    })) << "no picture of "
        << pictureWidth << "x" << viewHeight << " at " << left << "; seen " << PictureBox(seen).Left << ","
        << PictureBox(seen).Top << " " << PictureBox(seen).Width() << "x" << PictureBox(seen).Height();
    EXPECT_EQ(NotBlackOutside(seen, left - 3, left + pictureWidth + 3), 0) << "the bands beside it are not black";
    EXPECT_TRUE(Control->Paused());
    EXPECT_EQ(Control->Position(), position);
  }
  EXPECT_EQ(Stops, 0);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

using SmallWindow = ViewTest;

// Made as small as it goes while a clip plays (600x110 made MPlayer crash): the window stops at its
// minimum, where the view is still 48 pixels high, MPlayer plays on, and the time labels stay apart.
TEST_F(SmallWindow, StopsAtASizeMPlayerSurvivesWithTheLabelsApart) {
  ASSERT_NE(Open(VIDMORA_CLIPS "/clip90.avi"), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1 && Control->Position() > 0.0f; }));

  for (const auto& [width, height] : {std::pair{600, 110}, std::pair{200, 60}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    ResizeWindow(width, height);
    ASSERT_TRUE(WaitUntil([&] {
      return Form->Height() == std::max(height, app::kMinimumWindowHeight) &&
             Form->Width() == std::max(width, app::kMinimumWindowWidth);
    })) << Form->Width()
        << "x" << Form->Height();
    EXPECT_EQ(Control->Height(), std::max(height - 102, app::kMinimumViewHeight));
    // Several polls at that size: MPlayer plays on.
    const float before = Control->Position();
    const std::size_t ticks = Probe.Ticks();
    ASSERT_TRUE(WaitUntil([&] { return Probe.Ticks() >= ticks + 8; }));
    EXPECT_TRUE(Control->IsRunning());
    EXPECT_EQ(Stops, 0);
    EXPECT_GT(Control->Position(), before);
    EXPECT_LE(Form->LbPos->Left() + Form->LbPos->Width(), Form->LbDuree->Left())
        << Form->LbPos->Caption() << " / " << Form->LbDuree->Caption();
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
