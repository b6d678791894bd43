// The poll's edge cases: handlers that stop, restart or destroy the control inside a tick, a tick that finds
// the child ended, and ticks that find no player at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/player/control_test_support.h"

namespace controltest {
namespace {

using testsupport::WaitUntil;

std::vector<std::string> Kinds(const std::vector<std::string>& events) {
  std::vector<std::string> kinds;
  for (const std::string& event : events) kinds.push_back(event.substr(0, event.find(' ')));
  return kinds;
}

enum class TAction { Stop, Restart, Destroy };

struct THandlerCase {
  // the event whose handler acts: "grab", "feedback", "error", "streams", "load", "play" or "playing"
  std::string handler;
  TAction action;
};

std::string CaseName(const THandlerCase& c) {
  const char* action = c.action == TAction::Stop ? "Stop" : c.action == TAction::Restart ? "Restart" : "Destroy";
  return c.handler + action;
}

void PrintTo(const THandlerCase& c, std::ostream* out) { *out << CaseName(c); }

class ControlTickHandler : public ControlTest, public ::testing::WithParamInterface<THandlerCase> {
 protected:
  // Wraps the recording handler of `event` so that `act` runs after it.
  void After(const std::string& event, const std::function<void()>& act) {
    player::TMPlayerControl& c = *Control;
    if (event == "grab") {
      c.OnGrabImage = [act, record = c.OnGrabImage](toolkit::TObject* s, std::string f) { record(s, f), act(); };
    } else if (event == "feedback") {
      c.OnFeedback = [act, record = c.OnFeedback](toolkit::TObject* s, toolkit::TStringList& l) {
        record(s, l), act();
      };
    } else if (event == "error") {
      c.OnError = [act, record = c.OnError](toolkit::TObject* s, toolkit::TStringList& l) { record(s, l), act(); };
    } else if (event == "streams") {
      c.OnStreamsChange = [act, record = c.OnStreamsChange](toolkit::TObject* s) { record(s), act(); };
    } else if (event == "load") {
      c.OnSubtitleLoad = [act, record = c.OnSubtitleLoad](toolkit::TObject* s, const std::string& f, bool l) {
        record(s, f, l), act();
      };
    } else if (event == "play") {
      c.OnPlay = [act, record = c.OnPlay](toolkit::TObject* s) { record(s), act(); };
    } else if (event == "playing") {
      c.OnPlaying = [act, record = c.OnPlaying](toolkit::TObject* s, float p) { record(s, p), act(); };
    }
  }
};

TEST_P(ControlTickHandler, NoLaterEventOfThatTick) {
  const THandlerCase& c = GetParam();
  ShowInForm();
  const std::string shots = std::filesystem::canonical(Dir.Path()).string();
  std::ofstream(shots + "/shot0001.png") << "png";
  Control->SetImagePath(shots);
  RecordEvents();
  RecordStreamEvents();
  const std::string screenshot = "*** screenshot 'shot0001.png' ***";
  // As MPlayer does once it plays: the start line, then the screenshot line and the subtitle file loaded
  // for the commands it took.
  PlayFake("--stderr oops --reply \"screenshot 0\" \"Starting playback...\" --reply \"screenshot 0\" \"" + screenshot +
           "\" --reply \"screenshot 0\" ID_FILE_SUB_ID=0 --reply \"screenshot 0\" ID_FILE_SUB_FILENAME=/s/x.srt " +
           RecordOption());
  // The tick that matters runs on the control's timer once all of the output is there.
  Control->PollTimer()->SetEnabled(false);
  ASSERT_TRUE(Control->LoadSubtitleFile("/s/x.srt"));
  Control->GrabImage();
  ASSERT_TRUE(WaitUntil([&] {
    return Control->PlayerProcess()->OutputAvailable() >= 21 + screenshot.size() + 1 + 17 + 30 &&
           Control->PlayerProcess()->StderrAvailable() >= 5;
  }));
  Events.clear();

  // Once only: the restart raises OnFeedback again.
  After(c.handler, [this, action = c.action, done = false]() mutable {
    if (done) return;
    done = true;
    switch (action) {
      case TAction::Stop: Control->Stop(); break;
      case TAction::Restart:
        // The new player prints nothing, so later ticks only poll.
        Control->SetStartArguments(RecordOption());
        Control->Stop();
        Control->Play();
        break;
      case TAction::Destroy: {
        player::TMPlayerControl* victim = Control;
        Control = nullptr;
        Form->FreeAndNil(victim);
        break;
      }
    }
  });
  Control->PollTimer()->SetEnabled(true);
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("stop") > 0; }));

  std::vector<std::string> expected;
  for (const char* event : {"grab", "feedback", "error", "streams", "load", "play", "playing"}) {
    expected.push_back(event);
    if (event == c.handler) break;
  }
  expected.push_back("stop");
  if (c.action == TAction::Restart) {
    expected.push_back("feedback");  // the new start's command line
    // Later ticks of the new player may only poll.
    std::vector<std::string> kinds = Kinds(Events);
    ASSERT_GE(kinds.size(), expected.size());
    for (std::size_t i = expected.size(); i < kinds.size(); ++i) EXPECT_EQ(kinds[i], "playing");
    kinds.resize(expected.size());
    EXPECT_EQ(kinds, expected);
    ASSERT_TRUE(Control->IsRunning());
    // The tick left the new start's command line alone.
    const std::vector<std::string>& lines = Control->OutputLines()->Items();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(kFake + " -slave ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "");
    return;
  }
  testsupport::PumpEvents();
  EXPECT_EQ(Kinds(Events), expected);
  if (c.action == TAction::Stop) {
    EXPECT_EQ(Control->PlayerProcess(), nullptr);
    EXPECT_FALSE(Control->PollTimer()->Enabled());
  } else {
    EXPECT_EQ(Control, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, ControlTickHandler,
    ::testing::Values(THandlerCase{"grab", TAction::Stop}, THandlerCase{"feedback", TAction::Stop},
                      THandlerCase{"error", TAction::Stop}, THandlerCase{"play", TAction::Stop},
                      THandlerCase{"playing", TAction::Stop}, THandlerCase{"grab", TAction::Destroy},
                      THandlerCase{"feedback", TAction::Destroy}, THandlerCase{"error", TAction::Destroy},
                      THandlerCase{"play", TAction::Destroy}, THandlerCase{"playing", TAction::Destroy},
                      THandlerCase{"grab", TAction::Restart}, THandlerCase{"feedback", TAction::Restart},
                      THandlerCase{"streams", TAction::Stop}, THandlerCase{"load", TAction::Stop},
                      THandlerCase{"streams", TAction::Destroy}, THandlerCase{"load", TAction::Destroy},
                      THandlerCase{"load", TAction::Restart}),
    [](const auto& test_param) { return CaseName(test_param.param); });

using ControlTick = ControlTest;

TEST_F(ControlTick, EndedChildsLastOutputIsTakenBeforeStop) {
  ShowInForm();
  RecordEvents();
  float durationAtPlay = 0.0f;
  Control->OnPlay = [&, record = Control->OnPlay](toolkit::TObject* sender) {
    durationAtPlay = Control->Duration();
    record(sender);
  };
  PlayFake("--print ID_LENGTH=7.5 --print \"Starting playback...\" --stderr bye --exit 2");
  Control->PollTimer()->SetEnabled(false);
  ASSERT_TRUE(WaitUntil([&] { return !Control->IsRunning(); }));
  Events.clear();

  Control->PollTimer()->SetEnabled(true);
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("stop") > 0; }));
  // No poll for an ended child, so no OnPlaying.
  EXPECT_EQ(Events, (std::vector<std::string>{"feedback", "error", "play", "stop"}));
  EXPECT_EQ(FeedbackLists.back(), (std::vector<std::string>{"ID_LENGTH=7.5", "Starting playback..."}));
  EXPECT_EQ(ErrorLists.back(), std::vector<std::string>{"bye"});
  EXPECT_EQ(durationAtPlay, 7.5f);
  const std::vector<std::string> debug = DebugLines();
  EXPECT_NE(std::find(debug.begin(), debug.end(), "ExitStatus=512"), debug.end());
}

TEST_F(ControlTick, VolumeFailureEndsOnlyAPendingQuery) {
  struct TCase {
    bool queryPending;
    std::vector<std::string> errorList;
    std::int32_t volume;
  };
  // Matched without regard to letter case.
  const std::string failure = "FAILED to get value of property 'VOLUME'.";
  const TCase cases[] = {
      {true, {}, 0},
      {false, {failure}, 150},
  };
  ShowInForm();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.queryPending ? "query pending" : "no query pending");
    Control->SetVolume(150);
    RecordEvents();
    Control->OnPlaying = nullptr;  // no poll query among the lines
    PlayFake("--stderr \"" + failure + "\" " + RecordOption());
    if (c.queryPending) Control->SetVolume(80);
    Control->PollTimer()->SetEnabled(false);
    ASSERT_TRUE(WaitUntil([&] { return Control->PlayerProcess()->StderrAvailable() >= failure.size() + 1; }));
    ErrorLists.clear();

    Control->PollTimerTick(nullptr);
    ASSERT_EQ(ErrorLists.size(), 1u) << "OnError comes even with an empty list";
    EXPECT_EQ(ErrorLists.front(), c.errorList);
    EXPECT_EQ(Control->Volume(), c.volume);
    EXPECT_FALSE(Control->VolumeQueryPending());
    Control->Stop();
  }
}

TEST_F(ControlTick, HandlerErrorEndsTheTickAndPassesOn) {
  ShowInForm();
  RecordEvents();
  PlayFake("--print \"Starting playback...\" --stderr oops --exit 0");
  Control->PollTimer()->SetEnabled(false);
  ASSERT_TRUE(WaitUntil([&] { return !Control->IsRunning(); }));
  Control->OnError = [record = Control->OnError](toolkit::TObject* sender, toolkit::TStringList& lines) {
    record(sender, lines);
    throw std::runtime_error("handler failed");
  };
  Events.clear();

  EXPECT_THROW(Control->PollTimerTick(nullptr), std::runtime_error);
  // Neither OnPlay nor the stop check for the ended child ran.
  EXPECT_EQ(Events, (std::vector<std::string>{"feedback", "error"}));
  EXPECT_NE(Control->PlayerProcess(), nullptr);
}

// A tag or a name can hold MPlayer's exit line: the run ends with the process, never with the line.
TEST_F(ControlTick, ExitLineEndsNothingWhileThePlayerRuns) {
  ShowInForm();
  RecordEvents();
  MarkTicks();
  // The fake ends as MPlayer at the end of a file once its volume is set.
  PlayFake("--print \"Starting playback...\" --print ID_EXIT=EOF --reply \"volume 1 1\" ID_EXIT=EOF " + RecordOption());
  auto exitLineRead = [&] {
    return std::any_of(FeedbackLists.begin(), FeedbackLists.end(), [](const std::vector<std::string>& lines) {
      return std::find(lines.begin(), lines.end(), "ID_EXIT=EOF") != lines.end();
    });
  };
  ASSERT_TRUE(WaitUntil(exitLineRead));
  const int ticks = CountEvents("tick");
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("tick") >= ticks + 3; }));
  EXPECT_EQ(CountEvents("stop"), 0);
  EXPECT_TRUE(Control->IsRunning());
  EXPECT_TRUE(Control->PollTimer()->Enabled());

  Control->SetVolume(1);
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("stop") > 0; }));
  EXPECT_FALSE(Control->LastEnd().Requested) << "the player ended by itself";
  EXPECT_TRUE(Control->LastEnd().PlaybackBegan);
  EXPECT_EQ(Control->LastEnd().ExitStatus, 0) << "the stop came with the process's end";
}

// While MPlayer opens a file it reads no command, and whatever looks like an answer then came from the
// file: a player that has taken none of the control's queries has answered none of them.
TEST_F(ControlTick, AnswersFromAPlayerThatTookNoQueryAreNotTaken) {
  ShowInForm();
  RecordEvents();
  Control->SetVolume(150);
  // No stdin setting: the fake reads nothing.
  PlayFake(
      "--print \"Starting playback...\" --sleep-ms 600 --print ANS_TIME_POSITION=42.0 --print ANS_pause=yes "
      "--print ANS_volume=0 --sleep-ms " +
      std::string("600000"));
  Control->SetVolume(80);
  ASSERT_TRUE(WaitUntil([&] {
    return std::any_of(FeedbackLists.begin(), FeedbackLists.end(), [](const std::vector<std::string>& lines) {
      return std::find(lines.begin(), lines.end(), "ANS_TIME_POSITION=42.0") != lines.end();
    });
  }));
  EXPECT_EQ(Control->Position(), 0.0f);
  EXPECT_TRUE(Control->TimeQueryPending());
  EXPECT_FALSE(Control->Paused());
  EXPECT_EQ(Control->Volume(), 80);
  EXPECT_TRUE(Control->VolumeQueryPending());
  EXPECT_TRUE(Control->IsRunning());
}

TEST_F(ControlTick, TicksWithoutPlayerRaiseNothing) {
  RecordEvents();
  Control->PollTimerTick(nullptr);
  EXPECT_TRUE(Events.empty());
  EXPECT_FALSE(Control->PollTimer()->Enabled());

  // A Play whose lookup fails after the child ended leaves the timer running with no player.
  ShowInForm();
  PlayFake("--exit 0");
  Control->PollTimer()->SetEnabled(false);
  ASSERT_TRUE(WaitUntil([&] { return !Control->IsRunning(); }));
  Control->PollTimer()->SetEnabled(true);  // as Play left it; no tick has seen the ended child
  Control->SetPlayerPath("/nonexistent/vidmora/nothing");
  EXPECT_THROW(Control->Play(), toolkit::Exception);
  EXPECT_EQ(Control->PlayerProcess(), nullptr);
  ASSERT_TRUE(Control->PollTimer()->Enabled());

  Events.clear();
  MarkTicks();
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("tick") >= 3; }));
  EXPECT_EQ(Events, std::vector<std::string>(Events.size(), "tick"));
  EXPECT_TRUE(Control->PollTimer()->Enabled());
  for (const std::string& line : DebugLines()) EXPECT_NE(line.rfind("ExitStatus=", 0), 0u) << line;
}

}  // namespace
}  // namespace controltest
