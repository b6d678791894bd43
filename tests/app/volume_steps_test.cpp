// The volume steps of the keys and the wheel, what MPlayer's volume command is given, and which of
// MPlayer's answers are its own rendering of the volume set.
#include <gtest/gtest.h>

#include "app/logic/volume_steps.h"

namespace {

TEST(VolumeSteps, ExactlyFiveFromTheValueSetWithinTheCommandsRange) {
  struct Case {
    int from, delta, to;
  };
  for (const Case& c :
       {Case{150, -5, 145}, Case{145, -5, 140}, Case{150, 5, 150}, Case{145, 5, 145}, Case{105, -10, 95},
        Case{150, -100, 50}, Case{100, 5, 100}, Case{95, 5, 100}, Case{97, 5, 100}, Case{95, -5, 90}, Case{42, 10, 52},
        Case{3, -5, 0}, Case{0, -5, 0}, Case{0, 5, 5}, Case{100, -15, 85}})
    EXPECT_EQ(app::SteppedVolume(c.from, c.delta), c.to) << c.from << " " << c.delta;

  // From the start volume down to silence and back up: every value a multiple of five, each step
  // five, and the way up stops at the command's end.
  int volume = 150;
  for (int expected = 145; expected >= 0; expected -= 5) EXPECT_EQ(volume = app::SteppedVolume(volume, -5), expected);
  EXPECT_EQ(app::SteppedVolume(volume, -5), 0);
  for (int expected = 5; expected <= 100; expected += 5) EXPECT_EQ(volume = app::SteppedVolume(volume, 5), expected);
  EXPECT_EQ(app::SteppedVolume(volume, 5), 100);
}

TEST(VolumeSteps, TheCommandTakesZeroToAHundred) {
  struct Case {
    int volume, given;
  };
  for (const Case& c :
       {Case{150, 100}, Case{145, 100}, Case{101, 100}, Case{100, 100}, Case{95, 95}, Case{0, 0}, Case{-3, 0}})
    EXPECT_EQ(app::CommandVolume(c.volume), c.given) << c.volume;
}

TEST(VolumeSteps, AnAnswerRendersTheVolumeWhenItIsWhatMPlayerMakesOfIt) {
  struct Case {
    int answer, volume;
    bool renders;
    const char* what;
  };
  for (const Case& c : {
           Case{150, 150, true, "a start volume, not asked since"},
           Case{100, 150, true, "ALSA's start"},
           Case{100, 145, true, "the command's end"},
           Case{99, 145, true, "the command's end with PulseAudio"},
           Case{95, 95, true, "ALSA"},
           Case{94, 95, true, "PulseAudio rounds down"},
           Case{4, 5, true, "PulseAudio near silence"},
           Case{0, 0, true, "silence"},
           Case{93, 95, false, "set elsewhere"},
           Case{96, 95, false, "set elsewhere, above"},
           Case{80, 150, false, "set elsewhere, below the start volume"},
           Case{0, 95, false, "MPlayer could not report the volume"},
       })
    EXPECT_EQ(app::AnswerRendersVolume(c.answer, c.volume), c.renders) << c.what;
}

}  // namespace
