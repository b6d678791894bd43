// The speed steps of "[" and "]", and the text that shows speed and looping.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/logic/speed_and_loop.h"
#include "tests/support/comma_locale.h"

namespace {

TEST(SpeedSteps, TenPercentAtATimeWithinTheAcceptedRangeAndBackToNormal) {
  struct Case {
    float from;
    float faster;
    float slower;
  };
  for (const Case& c : {Case{1.0f, 1.1f, 0.909f}, Case{1.1f, 1.21f, 1.0f}, Case{0.909f, 1.0f, 0.826f},
                        Case{4.177f, 4.595f, 3.797f}, Case{0.1f, 0.112f, 0.1f}, Case{100.0f, 100.0f, 88.197f}}) {
    EXPECT_FLOAT_EQ(app::FasterRate(c.from), c.faster) << c.from;
    EXPECT_FLOAT_EQ(app::SlowerRate(c.from), c.slower) << c.from;
  }
  // Steps up and as many down land on normal speed exactly, which hides the speed again.
  for (int steps : {1, 10, 15, 24}) {
    for (auto [first, second] :
         {std::pair{&app::FasterRate, &app::SlowerRate}, std::pair{&app::SlowerRate, &app::FasterRate}}) {
      float rate = app::kNormalRate;
      for (int i = 0; i < steps; ++i) rate = first(rate);
      EXPECT_NE(rate, app::kNormalRate);
      for (int i = 0; i < steps; ++i) rate = second(rate);
      EXPECT_EQ(rate, app::kNormalRate) << steps;
    }
  }
  // Held down, the keys stop at the ends the player view accepts.
  float rate = app::kNormalRate;
  for (int i = 0; i < 100; ++i) rate = app::FasterRate(rate);
  EXPECT_EQ(rate, app::kFastestRate);
  for (int i = 0; i < 200; ++i) rate = app::SlowerRate(rate);
  EXPECT_EQ(rate, app::kSlowestRate);
}

TEST(PlaybackModeText, ShowsOnlyWhatIsNotNormal) {
  struct Case {
    float rate;
    bool looping;
    bool paused;
    const char* text;
  };
  for (const Case& c : {Case{1.0f, false, false, ""}, Case{1.5f, false, false, "×1.50"},
                        Case{0.909f, false, false, "×0.91"}, Case{100.0f, false, false, "×100.00"},
                        Case{1.0f, true, false, "boucle"}, Case{0.1f, true, false, "×0.10  boucle"},
                        Case{1.0f, false, true, "pause"}, Case{1.5f, false, true, "×1.50  pause"},
                        Case{1.0f, true, true, "boucle  pause"}, Case{0.909f, true, true, "×0.91  boucle  pause"}})
    EXPECT_EQ(app::PlaybackModeText(c.rate, c.looping, c.paused), c.text)
        << c.rate << " " << c.looping << " " << c.paused;
}

TEST(PlaybackModeText, WritesAFullStopWhateverTheLocale) {
  testsupport::CommaLocale comma;
  ASSERT_TRUE(comma.Active());
  EXPECT_EQ(app::PlaybackModeText(1.21f, false), "×1.21");
}

// The menu's speeds: a speed counts as one of them to the thousandth the speed command carries, so
// that ten steps up and down again, or a speed read back from the player view, still finds its item.
TEST(SpeedPresets, AreFoundToTheThousandthAndWrittenAsTheWindowShowsSpeeds) {
  struct Case {
    float a;
    float b;
    bool same;
  };
  for (const Case& c :
       {Case{0.75f, 0.75f, true}, Case{1.0f, app::FasterRate(app::SlowerRate(1.0f)), true}, Case{1.5f, 1.5004f, true},
        Case{1.5f, 1.5006f, false}, Case{1.0f, app::FasterRate(1.0f), false}, Case{2.0f, 1.999f, false}})
    EXPECT_EQ(app::SameRate(c.a, c.b), c.same) << c.a << " " << c.b;
  std::vector<std::string> texts;
  for (float rate : app::kSpeedPresets) texts.push_back(app::RateText(rate));
  EXPECT_EQ(texts, (std::vector<std::string>{"×0.50", "×0.75", "×1.00", "×1.25", "×1.50", "×2.00"}));
}

TEST(LoopValues, OnAndOffAreOneStepOfMPlayersCountEachWay) {
  // MPlayer adds the number of "loop N" to its count (-1 at start: once; 0: forever). The value the
  // player view sends is the new Loop, so every switch must move the count by exactly one.
  int count = -1;
  std::int32_t loop = app::kLoopAsStarted;
  for (bool on : {true, false, true, false}) {
    loop = on ? app::kLoopOn : app::kLoopOff;
    count += loop;
    EXPECT_EQ(app::LoopIsOn(loop), on);
    EXPECT_EQ(count, on ? 0 : -1);
  }
  EXPECT_FALSE(app::LoopIsOn(app::kLoopAsStarted));
}

}  // namespace
