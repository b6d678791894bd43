// The player view with the real MPlayer as the window changes size and bars come and go above it:
// MPlayer survives a view of any size, the bands beside the picture are black after every change, and
// a paused picture is drawn again at every new size. A file without pictures shows its tags or its name
// instead, and nothing of an earlier picture.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/window/player_features.h"
#include "app/window/window_look.h"
#include "player/gtk2/video_window.h"
#include "tests/app/window_input.h"
#include "tests/faults/faults_support.h"
#include "tests/player/gtk2/player_view_fixture.h"

// After the project's headers: the X headers' macros (Status, None, Bool) clash with names in them.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace {

using faults::WindowTest;
using testsupport::Pixels;
using testsupport::WaitUntil;

using surfacetest::Box;
using surfacetest::FittedPicture;
using surfacetest::LitOutside;
using surfacetest::PictureBox;
using surfacetest::PictureWithBlackBands;

class ViewTest : public WindowTest {
 protected:
  Pixels View() const { return testsupport::GrabWindow(surfacetest::SurfaceXid(*Control)); }
  void ResizeWindow(int width, int height) { gtk_window_resize(GTK_WINDOW(Form->Handle()), width, height); }

  // The size of the window MPlayer draws into, as the X server has it.
  std::pair<int, int> VideoWindowSize() const {
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), surfacetest::VideoXid(*Control), &root, &x, &y,
                 &width, &height, &border, &depth);
    return {static_cast<int>(width), static_cast<int>(height)};
  }

  // MPlayer plays on for several polls: its process runs and the position moves.
  void ExpectPlayingOn() {
    const float before = Control->Position();
    const std::size_t ticks = Probe.Ticks();
    ASSERT_TRUE(WaitUntil([&] { return Probe.Ticks() >= ticks + 12 || Stops > 0; }));
    EXPECT_EQ(Stops, 0) << (ErrorLines.empty() ? "" : ErrorLines.back());
    EXPECT_TRUE(Control->IsRunning());
    EXPECT_GT(Control->Position(), before + 1.0f);
  }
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
    EXPECT_EQ(LitOutside(seen, Box{left, 0, left + pictureWidth - 1, viewHeight - 1}, 3), 0)
        << "the bands beside it are not black";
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

// At the window's smallest size, the bars above the view (the notice of the screenshot key, and the
// failure bar) leave it a few pixels high, or none: MPlayer died there. It plays on, drawing into a
// window of the size it survives.
TEST_F(SmallWindow, BarsAboveTheViewAtTheSmallestSizeLeaveMPlayerPlaying) {
  ASSERT_NE(Open(VIDMORA_CLIPS "/clip43.avi"), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1 && Control->Position() > 0.0f; }));
  ResizeWindow(app::kMinimumWindowWidth, app::kMinimumWindowHeight);
  ASSERT_TRUE(WaitUntil([&] { return Form->Height() == app::kMinimumWindowHeight; }));

  windowinput::Press(*Form, GDK_s);
  ASSERT_TRUE(Form->Features().NoticeBar()->Visible()) << "S showed no bar";
  ASSERT_TRUE(WaitUntil([&] { return Control->Height() < app::kMinimumViewHeight; }));
  SCOPED_TRACE("view " + std::to_string(Control->Width()) + "x" + std::to_string(Control->Height()));
  ExpectPlayingOn();

  Form->FailureBar->ShowMessage("Lecture impossible.");
  ASSERT_TRUE(WaitUntil([&] { return Control->Height() < 10; }));
  ExpectPlayingOn();
  const auto [width, height] = VideoWindowSize();
  EXPECT_GE(width, player::kMinimumVideoWidth);
  EXPECT_EQ(height, player::kMinimumVideoHeight);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Without a window manager nothing holds a window to its smallest size: another program (here, a
// second connection to the X server) can make it 600x90, where the view gets no height at all (GTK may
// or may not ask for its smallest size again). Done several times while a clip plays, back to the
// smallest size each time: MPlayer's window is never configured smaller than the minimum, and MPlayer
// plays on.
TEST_F(SmallWindow, AWindowMadeSmallFromOutsideWithoutAManagerLeavesMPlayerPlaying) {
  ASSERT_NE(Open(VIDMORA_CLIPS "/clip43.avi"), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1 && Control->Position() > 0.0f; }));
  surfacetest::ConfigureWatch watch(surfacetest::VideoXid(*Control));
  int lowest = Control->Height();
  const gulong allocated = g_signal_connect(Control->Handle(), "size-allocate",
                                            G_CALLBACK(+[](GtkWidget*, GtkAllocation* allocation, gpointer data) {
                                              int& low = *static_cast<int*>(data);
                                              low = std::min(low, allocation->height);
                                            }),
                                            &lowest);
  const std::unique_ptr<Display, int (*)(Display*)> other(XOpenDisplay(nullptr), XCloseDisplay);
  for (int i = 0; i < 5; ++i) {
    XResizeWindow(other.get(), GDK_WINDOW_XID(Form->Handle()->window), 600, 90);
    XSync(other.get(), False);
    ASSERT_TRUE(WaitUntil([&] { return Form->Height() == 90; })) << Form->Width() << "x" << Form->Height();
    // The size GTK would ask for, so that the two requests cannot cross.
    XResizeWindow(other.get(), GDK_WINDOW_XID(Form->Handle()->window), 600, app::kMinimumWindowHeight);
    XSync(other.get(), False);
    ASSERT_TRUE(WaitUntil([&] { return Form->Height() == app::kMinimumWindowHeight; }));
  }
  g_signal_handler_disconnect(Control->Handle(), allocated);
  EXPECT_LT(lowest, player::kMinimumVideoHeight) << "the view never got smaller than MPlayer's window";
  ExpectPlayingOn();
  for (const auto& [width, height] : watch.Sizes()) {
    EXPECT_GE(width, player::kMinimumVideoWidth);
    EXPECT_GE(height, player::kMinimumVideoHeight);
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

using BlackBands = ViewTest;

// MPlayer paints only its picture; a frame it drew for the view's old size could land after the view
// was cleared and leave pieces of an earlier picture beside the new one. After each change of the
// view (a notice bar shown above it and closed, the window made larger and smaller) the picture fills
// the view's height in the middle and the bands beside it are black.
TEST_F(BlackBands, AreBlackAfterEveryChangeOfTheView) {
  ASSERT_NE(Open(VIDMORA_CLIPS "/clip90.avi"), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1 && PictureBox(View()).Height() >= 196; }));
  toolkit::TMessageBar& notice = *Form->Features().NoticeBar();
  struct Change {
    const char* Name;
    std::function<void()> Make;
  };
  const std::vector<Change> changes{
      {"notice shown",
       [&] { notice.ShowMessage("Capture enregistrée : /tmp/capture.png", toolkit::TMessageKind::Info); }},
      {"notice closed", [&] { notice.Dismiss(); }},
      {"larger", [&] { ResizeWindow(900, 500); }},
      {"smaller", [&] { ResizeWindow(600, 300); }},
      {"notice shown again",
       [&] { notice.ShowMessage("Capture enregistrée : /tmp/capture.png", toolkit::TMessageKind::Info); }},
      {"smaller still", [&] { ResizeWindow(520, 250); }},
      {"notice closed again", [&] { notice.Dismiss(); }},
  };
  int width = Control->Width(), height = Control->Height();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.Name);
    change.Make();
    ASSERT_TRUE(WaitUntil([&] { return Control->Width() != width || Control->Height() != height; }))
        << "the view did not change";
    width = Control->Width();
    height = Control->Height();
    // Reading pixels back on every turn of a wait keeps GDK's event source busy and starves GTK's
    // layout: the view's window is awaited at its new size first.
    ASSERT_TRUE(WaitUntil([&] { return surfacetest::SurfaceShown(*Control, width, height); }));
    // The clip's picture is 4:3.
    const Box picture = FittedPicture(width, height, 4, 3);
    // A view with pieces left in it stays so: the test stops at the first one, within its time limit.
    Pixels seen;
    ASSERT_TRUE(WaitUntil([&] {
      seen = View();
      return seen.Width == width && seen.Height == height && PictureWithBlackBands(seen, picture);
    })) << "view "
        << width << "x" << height << ": picture at " << PictureBox(seen) << " instead of " << picture << ", "
        << LitOutside(seen, picture, 3) << " pixels lit around it";
  }
  EXPECT_EQ(Stops, 0);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A file without pictures, with the real MPlayer: sound alone plays without any sound output here.
class SoundOnlyView : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Control->SetStartArguments(Control->StartArguments() + " -ao null");
  }

  // Whether the whole view shows text alone on black, in its middle: lit pixels, every one of them a
  // shade of grey (the caption is white, smoothed in grey; a picture has colours), around the middle.
  testing::AssertionResult ShowsCaptionAlone(Box& bounds) const {
    const Pixels seen = View();
    const int width = Control->Width(), height = Control->Height();
    if (seen.Width != width || seen.Height != height)
      return testing::AssertionFailure() << "read " << seen.Width << "x" << seen.Height;
    int lit = 0, coloured = 0;
    for (int y = 0; y < seen.Height; ++y)
      for (int x = 0; x < seen.Width; ++x) {
        const std::uint32_t rgb = seen.At(x, y);
        if (rgb == 0) continue;
        ++lit;
        if ((rgb >> 16) != (rgb & 0xff) || ((rgb >> 8) & 0xff) != (rgb & 0xff)) ++coloured;
      }
    bounds = PictureBox(seen);
    const auto centred = [](int low, int high, int size) { return std::abs(low + high - (size - 1)) <= 12; };
    if (lit < 50 || coloured > 0 || !centred(bounds.Left, bounds.Right, width) ||
        !centred(bounds.Top, bounds.Bottom, height))
      return testing::AssertionFailure() << lit << " pixels lit, " << coloured << " of them coloured, at " << bounds
                                         << " in " << width << "x" << height;
    return testing::AssertionSuccess();
  }

  // Whether the view shows a picture above text, the two centred: coloured pixels in a box in the
  // middle of the view's width that leaves room below it, and only grey ones (the text) under that box.
  // MPlayer's own drawing of a cover fills the view's height, and has no text under it.
  testing::AssertionResult ShowsCoverAboveCaption() const {
    const Pixels seen = View();
    const int width = Control->Width(), height = Control->Height();
    if (seen.Width != width || seen.Height != height)
      return testing::AssertionFailure() << "read " << seen.Width << "x" << seen.Height;
    Box picture{width, height, -1, -1};
    int coloured = 0;
    const auto isColoured = [](std::uint32_t rgb) {
      return (rgb >> 16) != (rgb & 0xff) || ((rgb >> 8) & 0xff) != (rgb & 0xff);
    };
    for (int y = 0; y < seen.Height; ++y)
      for (int x = 0; x < seen.Width; ++x)
        if (isColoured(seen.At(x, y))) {
          ++coloured;
          picture = {std::min(picture.Left, x), std::min(picture.Top, y), std::max(picture.Right, x),
                     std::max(picture.Bottom, y)};
        }
    int textBelow = 0;
    for (int y = picture.Bottom + 1; y < seen.Height; ++y)
      for (int x = 0; x < seen.Width; ++x) textBelow += seen.At(x, y) != 0;
    if (coloured < 400 || std::abs(picture.Left + picture.Right - (width - 1)) > 4 || textBelow < 50 ||
        picture.Bottom > height - 24)
      return testing::AssertionFailure() << coloured << " pixels coloured at " << picture << ", " << textBelow
                                         << " pixels lit under them, in " << width << "x" << height;
    return testing::AssertionSuccess();
  }

  // Waits for the view to show its cover above its caption at its present size.
  testing::AssertionResult WaitForCover() {
    const int width = Control->Width(), height = Control->Height();
    if (!WaitUntil([&] { return surfacetest::SurfaceShown(*Control, width, height); }))
      return testing::AssertionFailure() << "the view was not shown at " << width << "x" << height;
    testing::AssertionResult shown = testing::AssertionFailure();
    WaitUntil([&] { return static_cast<bool>(shown = ShowsCoverAboveCaption()); });
    return shown;
  }

  // Waits for the view to show text alone at its present size; `bounds` gets where the text lies.
  testing::AssertionResult WaitForCaption(Box& bounds) {
    const int width = Control->Width(), height = Control->Height();
    // Reading pixels back on every turn of a wait keeps GDK's event source busy and starves GTK's
    // layout: the view's window is awaited at its size first.
    if (!WaitUntil([&] { return surfacetest::SurfaceShown(*Control, width, height); }))
      return testing::AssertionFailure() << "the view was not shown at " << width << "x" << height;
    testing::AssertionResult shown = testing::AssertionFailure();
    WaitUntil([&] { return static_cast<bool>(shown = ShowsCaptionAlone(bounds)); });
    return shown;
  }
};

// After a video, a tagged file without pictures shows its title and artist in the middle of a black
// view, and nothing of the video's last picture; drawn again when the window changes size. A file
// without tags shows its name, on one line; the next video shows its picture as ever, and no text.
TEST_F(SoundOnlyView, ShowsItsTagsOrItsNameAndNothingOfThePictureBefore) {
  ASSERT_NE(Open(VIDMORA_CLIPS "/clip90.avi"), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1 && PictureBox(View()).Height() >= 196; }));

  ASSERT_NE(Open(VIDMORA_CLIPS "/tagged.flac"), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 2; }));
  EXPECT_EQ(Control->ViewCaption(), "Chanson d'été\nZoë & Co");
  Box tags;
  ASSERT_TRUE(WaitForCaption(tags));
  for (const auto& [width, height] : {std::pair{900, 500}, std::pair{600, 300}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const int viewWidth = Control->Width();
    ResizeWindow(width, height);
    ASSERT_TRUE(WaitUntil([&] { return Control->Width() != viewWidth; }));
    Box resized;
    EXPECT_TRUE(WaitForCaption(resized));
  }

  ASSERT_NE(Open(VIDMORA_CLIPS "/tone.mp3"), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 3; }));
  EXPECT_EQ(Control->ViewCaption(), "tone.mp3");
  Box name;
  ASSERT_TRUE(WaitForCaption(name));
  EXPECT_LT(name.Height(), tags.Height()) << "one line of text, not two";

  ASSERT_NE(Open(VIDMORA_CLIPS "/clip90.avi"), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 4; }));
  EXPECT_EQ(Control->ViewCaption(), "");
  const Box picture = FittedPicture(Control->Width(), Control->Height(), 4, 3);
  Pixels seen;
  EXPECT_TRUE(WaitUntil([&] {
    seen = View();
    return PictureWithBlackBands(seen, picture);
  })) << "picture at "
      << PictureBox(seen) << " instead of " << picture << ", " << LitOutside(seen, picture, 3)
      << " pixels lit around it";
  EXPECT_FALSE(Form->FailureBar->Visible()) << "a file was told as failed";
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The cover a sound file carries shows above its tags: MPlayer's own one drawing of it (a FLAC file's
// cover is a video of one frame to MPlayer) is painted over once it is made, and the cover is drawn
// again at each new size and after a seek, whatever MPlayer draws then. MPlayer shows nothing of an
// MP3 file's cover: the program's view shows it all the same.
TEST_F(SoundOnlyView, ShowsTheCoverAboveTheTagsAndKeepsItThere) {
  ASSERT_NE(Open(VIDMORA_CLIPS "/cover.flac"), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1; }));
  EXPECT_FALSE(Control->HasVideo()) << "a cover is no video";
  EXPECT_EQ(Control->ViewCaption(), "Chanson d'été\nZoë & Co");
  // By a second into the file MPlayer has drawn its one picture.
  ASSERT_TRUE(WaitUntil([&] { return Control->Position() > 1.0f; }));
  EXPECT_TRUE(WaitForCover());
  for (const auto& [width, height] : {std::pair{900, 500}, std::pair{600, 300}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const int viewWidth = Control->Width();
    ResizeWindow(width, height);
    ASSERT_TRUE(WaitUntil([&] { return Control->Width() != viewWidth; }));
    EXPECT_TRUE(WaitForCover());
  }
  Control->SetPosition(12.0f);
  ASSERT_TRUE(WaitUntil([&] { return Control->Position() > 13.0f; }));
  EXPECT_TRUE(WaitForCover()) << "after a seek";

  ASSERT_NE(Open(VIDMORA_CLIPS "/cover.mp3"), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 2; }));
  EXPECT_EQ(Control->ViewCaption(), "cover.mp3");
  EXPECT_TRUE(WaitForCover());
  EXPECT_FALSE(Form->FailureBar->Visible()) << "a file was told as failed";
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
