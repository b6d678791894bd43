// The slave commands: what each setter and operation writes to a running player, what it stores, and
// what it does while no player runs. The fake child records every line it receives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/player/control_test_support.h"
#include "tests/support/comma_locale.h"

namespace controltest {
namespace {

using player::TMPlayerControl;

// Keeps only the debug lines that log a write or a read of Position, in order, so checks can
// compare just those.
std::vector<std::string> PositionDebugLines(const std::vector<std::string>& lines) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.rfind("Set Position", 0) == 0 || line.rfind("Get Position", 0) == 0) found.push_back(line);
  }
  return found;
}

// what names the case in the trace, act performs it, check asserts the stored state right after
// it, and written lists the exact lines the player must receive before this case's marker. By
// default, check asserts nothing.
struct TCommandCase {
  std::string what;
  std::function<void(TMPlayerControl&)> act;
  std::vector<std::string> written;
  std::function<void(TMPlayerControl&)> check = [](TMPlayerControl&) {};
};

using ControlCommands = ControlTest;

TEST_F(ControlCommands, EachCommandWritesItsLineAndStoresItsValue) {
  ShowInForm();
  PlayFake(RecordOption());
  Control->PollTimer()->SetEnabled(false);  // no poll queries among the recorded lines

  // The cases share one player and run in order, so each one depends on those before it. "the same
  // Loop" writes nothing only because "Loop -1" stored -1 just before, and "Rate 0.05" and "Rate
  // 150" expect 1.5 left by "Rate 1.5". Filenames with a line feed or carriage return are stored
  // but not sent. A position of -3 is sent as 0.000.
  const std::vector<TCommandCase> cases = {
      {"Filename holding a blank",
       [](TMPlayerControl& c) { c.SetFilename("clip two.avi"); },
       {"pausing_keep_force loadfile \"clip two.avi\""},
       [](TMPlayerControl& c) { EXPECT_EQ(c.Filename(), "clip two.avi"); }},
      {"Filename without a blank",
       [](TMPlayerControl& c) { c.SetFilename("/media/clip.avi"); },
       {"pausing_keep_force loadfile /media/clip.avi"}},
      {"the same Filename", [](TMPlayerControl& c) { c.SetFilename("/media/clip.avi"); }, {}},
      {"Filename holding a line feed",
       [](TMPlayerControl& c) { c.SetFilename("a\nb.avi"); },
       {},
       [](TMPlayerControl& c) { EXPECT_EQ(c.Filename(), "a\nb.avi"); }},
      {"Filename holding a carriage return",
       [](TMPlayerControl& c) { c.SetFilename("a\rb.avi"); },
       {},
       [](TMPlayerControl& c) { EXPECT_EQ(c.Filename(), "a\rb.avi"); }},
      {"Loop 2",
       [](TMPlayerControl& c) { c.SetLoop(2); },
       {"pausing_keep_force loop 2"},
       [](TMPlayerControl& c) { EXPECT_EQ(c.Loop(), 2); }},
      {"Loop -1", [](TMPlayerControl& c) { c.SetLoop(-1); }, {"pausing_keep_force loop -1"}},
      {"the same Loop", [](TMPlayerControl& c) { c.SetLoop(-1); }, {}},
      {"Paused",
       [](TMPlayerControl& c) { c.SetPaused(true); },
       {"pause"},
       [](TMPlayerControl& c) { EXPECT_TRUE(c.Paused()); }},
      {"Paused again", [](TMPlayerControl& c) { c.SetPaused(true); }, {}},
      {"not Paused",
       [](TMPlayerControl& c) { c.SetPaused(false); },
       {"pause"},
       [](TMPlayerControl& c) { EXPECT_FALSE(c.Paused()); }},
      {"Rate 1.5",
       [](TMPlayerControl& c) { c.SetRate(1.5f); },
       {"pausing_keep_force set_property speed 1.500"},
       [](TMPlayerControl& c) { EXPECT_EQ(c.Rate(), 1.5f); }},
      {"Rate 0.05",
       [](TMPlayerControl& c) { c.SetRate(0.05f); },
       {},
       [](TMPlayerControl& c) { EXPECT_EQ(c.Rate(), 1.5f); }},
      {"Rate 150",
       [](TMPlayerControl& c) { c.SetRate(150.0f); },
       {},
       [](TMPlayerControl& c) { EXPECT_EQ(c.Rate(), 1.5f); }},
      {"Rate 0.1",
       [](TMPlayerControl& c) { c.SetRate(0.1f); },
       {"pausing_keep_force set_property speed 0.100"},
       [](TMPlayerControl& c) { EXPECT_EQ(c.Rate(), 0.1f); }},
      {"Rate 100", [](TMPlayerControl& c) { c.SetRate(100.0f); }, {"pausing_keep_force set_property speed 100.000"}},
      {"the same Rate", [](TMPlayerControl& c) { c.SetRate(100.0f); }, {}},
      {"Volume 80",
       [](TMPlayerControl& c) { c.SetVolume(80); },
       {"pausing_keep_force volume 80 1"},
       [](TMPlayerControl& c) {
         // A volume write also leaves a volume query pending; the next case shows that repeating
         // the value leaves it pending.
         EXPECT_EQ(c.Volume(), 80);
         EXPECT_TRUE(c.VolumeQueryPending());
       }},
      {"the same Volume",
       [](TMPlayerControl& c) { c.SetVolume(80); },
       {},
       [](TMPlayerControl& c) { EXPECT_TRUE(c.VolumeQueryPending()); }},
      {"Mute",
       [](TMPlayerControl& c) { c.SetMute(true); },
       {"pausing_keep_force mute 1"},
       [](TMPlayerControl& c) { EXPECT_TRUE(c.Mute()); }},
      {"the same Mute", [](TMPlayerControl& c) { c.SetMute(true); }, {}},
      {"a Volume change, which ends MPlayer's mute",
       [](TMPlayerControl& c) { c.SetVolume(60); },
       {"pausing_keep_force volume 60 1"},
       [](TMPlayerControl& c) { EXPECT_FALSE(c.Mute()); }},
      {"Mute again", [](TMPlayerControl& c) { c.SetMute(true); }, {"pausing_keep_force mute 1"}},
      {"not Mute",
       [](TMPlayerControl& c) { c.SetMute(false); },
       {"pausing_keep_force mute 0"},
       [](TMPlayerControl& c) { EXPECT_FALSE(c.Mute()); }},
      {"Position -3",
       [](TMPlayerControl& c) { c.SetPosition(-3.0f); },
       {"pausing_keep seek 0.000 2"},
       [](TMPlayerControl& c) { EXPECT_EQ(c.Position(), 0.0f); }},
      {"Position 12.3456",
       [](TMPlayerControl& c) { c.SetPosition(12.3456f); },
       {"pausing_keep seek 12.346 2"},
       [](TMPlayerControl& c) { EXPECT_EQ(c.Position(), 12.3456f); }},
      // An absolute seek lands on the next key frame, a backward relative one on the last before.
      {"PositionAtOrBefore 45",
       [](TMPlayerControl& c) { c.SetPositionAtOrBefore(45.0f); },
       {"pausing_keep seek 45.000 2", "pausing_keep seek -1.000 0"},
       [](TMPlayerControl& c) { EXPECT_EQ(c.Position(), 45.0f); }},
      {"GrabImage", [](TMPlayerControl& c) { c.GrabImage(); }, {"pausing_keep_force screenshot 0"}},
      {"an empty command", [](TMPlayerControl& c) { c.SendPlayerCommand(""); }, {}},
      {"PAUSE in capitals", [](TMPlayerControl& c) { c.SendPlayerCommand("PAUSE"); }, {"PAUSE"}},
      {"a mixed-case pausing prefix",
       [](TMPlayerControl& c) { c.SendPlayerCommand("PaUsing_keep seek 1 2"); },
       {"PaUsing_keep seek 1 2"}},
      {"a command ending in a line feed",
       [](TMPlayerControl& c) { c.SendPlayerCommand("get_time_pos\n"); },
       {"pausing_keep_force get_time_pos"}},
      {"a command ending in a carriage return",
       [](TMPlayerControl& c) { c.SendPlayerCommand("osd\r"); },
       {"pausing_keep_force osd\r"}},
  };
  // A marker line after each case tells which lines the case wrote.
  auto marker = [](std::size_t i) { return "marker " + std::to_string(i); };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    cases[i].act(*Control);
    cases[i].check(*Control);
    // The marker goes out as "pausing_keep_force marker i", the same prefix every plain command
    // receives.
    Control->SendPlayerCommand(marker(i));
  }
  // Once the last marker is recorded, every earlier line has arrived too, given the fake records
  // lines in the order they were written.
  ASSERT_TRUE(WaitForLastRecorded("pausing_keep_force " + marker(cases.size() - 1)));
  const std::vector<std::string> lines = Recorded();
  std::size_t at = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    std::vector<std::string> written;
    // Takes the lines up to this case's marker, and ++at skips the marker itself. For case 5 (Loop
    // 2), the lines "pausing_keep_force loop 2" and "pausing_keep_force marker 5" give written =
    // {"pausing_keep_force loop 2"}.
    for (; at < lines.size() && lines[at] != "pausing_keep_force " + marker(i); ++at) written.push_back(lines[at]);
    ++at;
    EXPECT_EQ(written, cases[i].written);
  }
  // Each Set comes from a Position case's act and each Get from its check reading Position.
  // PositionAtOrBefore logs a single Set although it writes two seeks.
  EXPECT_EQ(PositionDebugLines(DebugLines()),
            (std::vector<std::string>{"Set Position to  0.000", "Get Position 0.000", "Set Position to  12.346",
                                      "Get Position 12.346", "Set Position to  45.000", "Get Position 45.000"}));
}

TEST_F(ControlCommands, WithoutPlayerOnlyFilenameLoopAndVolumeStore) {
  // Once without any player, once after a player has been stopped.
  for (const bool playedBefore : {false, true}) {
    SCOPED_TRACE(playedBefore ? "after Stop" : "never played");
    if (playedBefore) {
      ShowInForm();
      PlayFake(RecordOption());
      Control->SetPaused(true);
      Control->SetRate(2.0f);
      Control->SetPosition(4.0f);
      Control->Stop();
    }
    // Snapshots taken before the setters, to show that the setters leave these values as they
    // were.
    const bool paused = Control->Paused();
    const float rate = Control->Rate();
    const float position = Control->Position();
    const std::size_t positionLines = PositionDebugLines(DebugLines()).size();

    Control->SetFilename(playedBefore ? "second.avi" : "first one.avi");
    Control->SetLoop(playedBefore ? 5 : 3);
    // Without a player the volume is stored as given: 150 stays 150.
    Control->SetVolume(playedBefore ? 70 : 150);
    Control->SetPaused(!paused);
    Control->SetRate(3.0f);
    Control->SetPosition(9.0f);
    Control->SetPositionAtOrBefore(9.0f);
    Control->GrabImage();
    Control->SendPlayerCommand("pause");

    EXPECT_EQ(Control->Filename(), playedBefore ? "second.avi" : "first one.avi");
    EXPECT_EQ(Control->Loop(), playedBefore ? 5 : 3);
    EXPECT_EQ(Control->Volume(), playedBefore ? 70 : 150);
    EXPECT_FALSE(Control->VolumeQueryPending());
    EXPECT_EQ(Control->Paused(), paused);
    EXPECT_EQ(Control->Rate(), rate);
    EXPECT_EQ(Control->Position(), position);
    // Only the read of Position wrote a line; the write wrote none.
    EXPECT_EQ(PositionDebugLines(DebugLines()).size(), positionLines + 1);
  }
  // The stopped run stored 2.0, and the SetRate(3.0f) that came after Stop changed nothing.
  EXPECT_EQ(Control->Rate(), 2.0f) << "a stopped player keeps the last speed it was given";
  ASSERT_TRUE(WaitForLastRecorded("pausing_keep_force quit"));
  // Only the played run reached the fake, with quit coming from Stop. None of the setters called
  // after Stop wrote a line.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"pause", "pausing_keep_force set_property speed 2.000",
                                                  "pausing_keep seek 4.000 2", "pausing_keep_force quit"}));
}

TEST_F(ControlCommands, NumbersKeepTheFullStopUnderACommaLocale) {
  const testsupport::CommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma could be installed or made";
  // Confirms that snprintf really formats with a comma, so passing output proves the control
  // writes numbers independently of the locale.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.3f", 1.5);
  ASSERT_EQ(std::string(probe), "1,500") << "the locale is not in effect";

  ShowInForm();
  PlayFake(RecordOption());
  Control->PollTimer()->SetEnabled(false);
  Control->SetRate(1.5f);
  Control->SetPosition(12.3456f);
  (void)Control->Position();
  // A negative volume is passed through unchanged, as "volume -5 1".
  Control->SetVolume(-5);
  Control->SendPlayerCommand("end");
  ASSERT_TRUE(WaitForLastRecorded("pausing_keep_force end"));
  EXPECT_EQ(Recorded(),
            (std::vector<std::string>{"pausing_keep_force set_property speed 1.500", "pausing_keep seek 12.346 2",
                                      "pausing_keep_force volume -5 1", "pausing_keep_force end"}));
  EXPECT_EQ(PositionDebugLines(DebugLines()),
            (std::vector<std::string>{"Set Position to  12.346", "Get Position 12.346"}));
}

}  // namespace
}  // namespace controltest
