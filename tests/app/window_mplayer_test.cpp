// The main window with the real MPlayer, where what the window shows depends on how MPlayer answers:
// a new file after a longer one, and a jump whose position query was already on its way.
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "tests/faults/faults_support.h"

namespace {

using faults::WindowTest;
using testsupport::WaitUntil;

const std::string kShortClip = VIDMORA_CLIPS "/clip3.avi";  // 3 s
const std::string kLongClip = VIDMORA_CLIPS "/clip90.avi";  // 90 s

void Click(toolkit::TButton* button) { gtk_button_clicked(GTK_BUTTON(button->Handle())); }

using NewFile = WindowTest;

// The thumb of a long clip stands past the next clip's length; the next clip's range clamps it, and
// that must not seek the new player: it starts at its beginning.
TEST_F(NewFile, StartsAtItsBeginningWhateverPlayedBefore) {
  ASSERT_NE(Open(kLongClip), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1; }));
  gtk_range_set_value(GTK_RANGE(Form->TrackBarVideo->Handle()), 30);  // the user drags the thumb
  ASSERT_TRUE(WaitUntil([&] { return Form->TrackBarVideo->Position() >= 30; }));

  for (const char* round : {"after a longer file", "the same file again"}) {
    SCOPED_TRACE(round);
    const int plays = Plays;
    ASSERT_NE(Open(kShortClip), 0);
    ASSERT_TRUE(WaitUntil([&] { return Plays == plays + 1; }));
    EXPECT_EQ(Form->TrackBarVideo->Max(), 3);
    // Nothing has moved the new player: its position is where every start puts it.
    EXPECT_EQ(Control->Position(), 0.0f);
    // And MPlayer agrees: the first positions it reports lie at the beginning of the clip.
    ASSERT_TRUE(WaitUntil([&] { return Form->LbPos->Caption().starts_with("00:00:0") && Control->Position() > 0.0f; }));
    EXPECT_LT(Control->Position(), 2.0f) << Form->LbPos->Caption();
    EXPECT_TRUE(Control->IsRunning());
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

using Jump = WindowTest;

// A position query goes out, and before its answer is read the user presses "00:01:00,000". MPlayer
// answers in order, so the answer that arrives next tells the position from before the jump: the
// window must keep showing the target, and a step must count from it.
TEST_F(Jump, ShowsItsTargetAtOnceWhilePausedAndStepsCountFromIt) {
  ASSERT_NE(Open(kLongClip), 0);
  ASSERT_TRUE(WaitUntil([&] { return Plays == 1 && Control->Position() >= 0.5f; }));

  bool jumped = false;
  Probe.AfterTick = [&] {
    if (jumped || !Control->TimeQueryPending() || !Control->IsRunning()) return;
    jumped = true;
    Click(Form->BtPosition);
  };
  ASSERT_TRUE(WaitUntil([&] { return jumped; }));
  Probe.AfterTick = nullptr;
  EXPECT_TRUE(Control->Paused());

  // Within a poll the window shows the target, and the late answer does not take it back.
  ASSERT_TRUE(WaitUntil([&] { return Form->LbPos->Caption() == "00:01:00,000"; })) << Form->LbPos->Caption();
  const std::size_t shownAt = Probe.Ticks();
  ASSERT_TRUE(WaitUntil([&] { return Probe.Ticks() >= shownAt + 6; }));
  EXPECT_EQ(Form->LbPos->Caption(), "00:01:00,000");
  EXPECT_EQ(Form->TrackBarVideo->Position(), 60);
  EXPECT_TRUE(Control->Paused());

  // "-->" counts from the target; two quick presses add up.
  Click(Form->BtAvancer);
  EXPECT_EQ(Control->Position(), 61.0f);
  Click(Form->BtAvancer);
  Click(Form->BtAvancer);
  EXPECT_EQ(Control->Position(), 63.0f);
  ASSERT_TRUE(WaitUntil([&] { return Form->LbPos->Caption() == "00:01:03,000"; })) << Form->LbPos->Caption();

  // Playing on, MPlayer's own positions go on from there.
  Click(Form->BtPlay);
  ASSERT_TRUE(WaitUntil([&] { return Control->Position() > 63.0f; }));
  EXPECT_LT(Control->Position(), 70.0f);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
