// The file's tracks, subtitles and chapters through the control: what each method writes to a running
// player, what it does while none runs, and what the control makes of MPlayer's lines about them. The
// fake child records every line it receives and answers as MPlayer does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tests/player/control_test_support.h"
#include "toolkit/component.h"

namespace controltest {
namespace {

using player::TMPlayerControl;
using testsupport::WaitUntil;

const std::vector<std::string> kSubtitleQueries = {"pausing_keep_force get_property sub_source",
                                                   "pausing_keep_force get_property sub_file",
                                                   "pausing_keep_force get_property sub_demux"};

std::vector<std::string> Then(std::string command, const std::vector<std::string>& queries) {
  std::vector<std::string> lines{std::move(command)};
  lines.insert(lines.end(), queries.begin(), queries.end());
  return lines;
}

struct TStreamCase {
  std::string what;
  std::function<void(TMPlayerControl&)> act;
  std::vector<std::string> written;
};

using ControlStreams = ControlTest;

TEST_F(ControlStreams, EachMethodWritesItsCommandAndAsksForWhatItChanged) {
  ShowInForm();
  // Two chapters, the second at 2.5 s, as MPlayer names them while it opens a file.
  PlayFake(
      "--print ID_CHAPTER_ID=0 --print ID_CHAPTER_0_START=0 --print ID_CHAPTER_ID=1 --print "
      "ID_CHAPTER_1_START=2500 --print ID_FILENAME=/v/x.avi --print ID_VIDEO_WIDTH=160 --print ID_CHAPTERS=2 --print "
      "\"Starting playback...\" " +
      RecordOption());
  Control->PollTimer()->SetEnabled(false);  // no poll queries among the recorded lines
  ASSERT_TRUE(WaitUntil([&] {
    Control->PollTimerTick(nullptr);
    return Control->Chapters().size() == 2;
  }));

  const std::vector<TStreamCase> cases = {
      {"SetAudioTrack 1",
       [](TMPlayerControl& c) { c.SetAudioTrack(1); },
       {"pausing_keep_force switch_audio 1", "pausing_keep_force get_property switch_audio"}},
      {"SetSubtitleTrack 0", [](TMPlayerControl& c) { c.SetSubtitleTrack(0); },
       Then("pausing_keep_force sub_demux 0", kSubtitleQueries)},
      {"SetSubtitleFile 2", [](TMPlayerControl& c) { c.SetSubtitleFile(2); },
       Then("pausing_keep_force sub_file 2", kSubtitleQueries)},
      {"SetSubtitleOff", [](TMPlayerControl& c) { c.SetSubtitleOff(); },
       Then("pausing_keep_force sub_source -1", kSubtitleQueries)},
      {"SetSubtitleVisible false",
       [](TMPlayerControl& c) { c.SetSubtitleVisible(false); },
       {"pausing_keep_force sub_visibility 0", "pausing_keep_force get_property sub_visibility"}},
      {"SetSubtitleDelay -0.25",
       [](TMPlayerControl& c) { c.SetSubtitleDelay(-0.25f); },
       {"pausing_keep_force sub_delay -0.250 1", "pausing_keep_force get_property sub_delay"}},
      {"QueryStreamChoices",
       [](TMPlayerControl& c) { c.QueryStreamChoices(); },
       {"pausing_keep_force get_property switch_audio", "pausing_keep_force get_property sub_source",
        "pausing_keep_force get_property sub_file", "pausing_keep_force get_property sub_demux",
        "pausing_keep_force get_property sub_visibility", "pausing_keep_force get_property sub_delay"}},
      {"LoadSubtitleFile of a name with blanks",
       [](TMPlayerControl& c) { EXPECT_TRUE(c.LoadSubtitleFile("/s/a b.srt")); },
       {"pausing_keep_force sub_load \"/s/a b.srt\""}},
      {"LoadSubtitleFile of no name", [](TMPlayerControl& c) { EXPECT_FALSE(c.LoadSubtitleFile("")); }, {}},
      // A line end would end the command there and run the rest of the name as a command of its own.
      {"LoadSubtitleFile of a name holding a line feed",
       [](TMPlayerControl& c) { EXPECT_THROW(c.LoadSubtitleFile("/s/a\nquit\n.srt"), toolkit::Exception); },
       {}},
      {"LoadSubtitleFile of a name holding a carriage return",
       [](TMPlayerControl& c) { EXPECT_THROW(c.LoadSubtitleFile("/s/a\rquit.srt"), toolkit::Exception); },
       {}},
      {"SeekChapter 1",
       [](TMPlayerControl& c) {
         c.SeekChapter(1);
         EXPECT_EQ(c.Position(), 2.5f);
         EXPECT_EQ(c.CurrentChapter(), 1);
       },
       {"pausing_keep seek_chapter 1 1"}},
      {"SeekChapter of a chapter the file does not have",
       [](TMPlayerControl& c) {
         c.SeekChapter(2);
         c.SeekChapter(-1);
         EXPECT_EQ(c.Position(), 2.5f);
       },
       {}},
      {"SeekChapter 0",
       [](TMPlayerControl& c) {
         c.SeekChapter(0);
         EXPECT_EQ(c.Position(), 0.0f);
         EXPECT_EQ(c.CurrentChapter(), 0);
       },
       {"pausing_keep seek_chapter 0 1"}},
      // MPlayer pauses after the step, whether it played or was paused; without OnPlaying nobody
      // shows the position, so it is not asked.
      {"StepFrame",
       [](TMPlayerControl& c) {
         c.StepFrame();
         EXPECT_TRUE(c.Paused());
       },
       {"pausing_keep frame_step"}},
      {"StepFrame again", [](TMPlayerControl& c) { c.StepFrame(); }, {"pausing_keep frame_step"}},
  };
  auto marker = [](std::size_t i) { return "marker " + std::to_string(i); };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    cases[i].act(*Control);
    Control->SendPlayerCommand(marker(i));
  }
  ASSERT_TRUE(WaitForLastRecorded("pausing_keep_force " + marker(cases.size() - 1)));
  const std::vector<std::string> lines = Recorded();
  std::size_t at = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    std::vector<std::string> written;
    for (; at < lines.size() && lines[at] != "pausing_keep_force " + marker(i); ++at) written.push_back(lines[at]);
    ++at;
    EXPECT_EQ(written, cases[i].written);
  }
}

TEST_F(ControlStreams, WithoutPlayerNothingIsWrittenButALineBreakIsStillRefused) {
  for (const bool playedBefore : {false, true}) {
    SCOPED_TRACE(playedBefore ? "after Stop" : "never played");
    if (playedBefore) {
      ShowInForm();
      PlayFake(RecordOption());
      Control->Stop();
    }
    Control->SetAudioTrack(1);
    Control->SetSubtitleTrack(0);
    Control->SetSubtitleFile(0);
    Control->SetSubtitleOff();
    Control->SetSubtitleVisible(false);
    Control->SetSubtitleDelay(1.0f);
    Control->QueryStreamChoices();
    Control->SeekChapter(0);
    Control->StepFrame();
    EXPECT_FALSE(Control->LoadSubtitleFile("/s/x.srt"));
    EXPECT_THROW(Control->LoadSubtitleFile("/s/x\n.srt"), toolkit::Exception);
    EXPECT_FALSE(Control->Paused());
    EXPECT_EQ(Control->Position(), 0.0f);
    EXPECT_EQ(Control->StreamChoices(), player::TStreamChoices{});
  }
  ASSERT_TRUE(WaitForLastRecorded("pausing_keep_force quit"));
  EXPECT_EQ(Recorded(), std::vector<std::string>{"pausing_keep_force quit"});
}

// MPlayer's answers become the choices, a file it loaded is listed and shown, one it refused is told,
// and OnStreamsChange follows each change.
TEST_F(ControlStreams, AnswersLoadsAndRefusalsReachTheirEvents) {
  ShowInForm();
  RecordEvents();
  RecordStreamEvents();
  PlayFake(
      "--print ID_AUDIO_ID=0 --print ID_AUDIO_ID=1 --print ID_AID_1_LANG=eng --print ID_AID_1_NAME=Commentary "
      "--print ID_FILENAME=/v/x.avi --print ID_VIDEO_WIDTH=160 --print \"Starting playback...\" "
      "--reply \"get_property switch_audio\" ANS_switch_audio=1 --reply \"get_property sub_source\" ANS_sub_source=0 "
      "--reply \"get_property sub_file\" ANS_sub_file=0 "
      "--reply-stderr \"get_property sub_demux\" \"Failed to get value of property 'sub_demux'.\" "
      "--reply \"sub_load /s/x.srt\" ID_FILE_SUB_ID=0 --reply \"sub_load /s/x.srt\" ID_FILE_SUB_FILENAME=/s/x.srt "
      "--reply-stderr \"sub_load /s/bad.srt\" \"SUB: Could not determine file format\" "
      "--reply-stderr \"sub_load /s/bad.srt\" \"Cannot load subtitles '/s/bad.srt'.\" " +
      RecordOption());
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("play") > 0 && Control->AudioTracks().size() == 2; }));
  EXPECT_EQ(Control->AudioTracks(), (std::vector<player::TTrack>{{0, "", ""}, {1, "eng", "Commentary"}}));
  EXPECT_GE(CountEvents("streams"), 1);

  const int streamEvents = CountEvents("streams");
  Control->QueryStreamChoices();
  ASSERT_TRUE(WaitUntil([&] { return Control->StreamChoices().SubtitleFile.has_value(); }));
  EXPECT_GT(CountEvents("streams"), streamEvents);
  const player::TStreamChoices& choices = Control->StreamChoices();
  EXPECT_EQ(choices.AudioTrack, 1);
  EXPECT_EQ(choices.SubtitleSource, player::kSubtitleSourceFile);
  EXPECT_EQ(choices.SubtitleFile, 0);
  EXPECT_FALSE(choices.SubtitleTrack.has_value());

  const std::size_t recordedBefore = Recorded().size();
  ASSERT_TRUE(Control->LoadSubtitleFile("/s/x.srt"));
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("load /s/x.srt yes") == 1; }));
  EXPECT_EQ(Control->SubtitleFiles(), (std::vector<player::TSubtitleFile>{{0, "/s/x.srt"}}));
  // MPlayer only lists a file it loads; the control has it shown.
  ASSERT_TRUE(WaitForLastRecorded(kSubtitleQueries.back()));
  std::vector<std::string> written = Recorded();
  written.erase(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(recordedBefore));
  std::erase(written, "pausing_keep_force get_time_pos");  // the poll's
  EXPECT_EQ(written,
            Then("pausing_keep_force sub_load /s/x.srt", Then("pausing_keep_force sub_file 0", kSubtitleQueries)));

  ASSERT_TRUE(Control->LoadSubtitleFile("/s/bad.srt"));
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("load /s/bad.srt no") == 1; }));
  // MPlayer's reasons reach OnError; the query it could not answer was answered, and is no error.
  std::vector<std::string> errors;
  for (const std::vector<std::string>& list : ErrorLists) errors.insert(errors.end(), list.begin(), list.end());
  EXPECT_EQ(errors,
            (std::vector<std::string>{"SUB: Could not determine file format", "Cannot load subtitles '/s/bad.srt'."}));
  EXPECT_EQ(Control->SubtitleFiles().size(), 1u);

  // The lists stay with a stopped player, for a look at what it played; a new start empties them.
  Control->Stop();
  EXPECT_EQ(Control->AudioTracks().size(), 2u);
  PlayFake(RecordOption());
  EXPECT_TRUE(Control->AudioTracks().empty());
  EXPECT_TRUE(Control->SubtitleFiles().empty());
  EXPECT_EQ(Control->StreamChoices(), player::TStreamChoices{});
}

// The step is answered with the new frame's time, which the next poll shows though the player is paused.
TEST_F(ControlStreams, AStepShowsTheNewFramesPositionWhilePaused) {
  ShowInForm();
  RecordEvents();
  PlayFake("--print \"Starting playback...\" --reply frame_step ANS_TIME_POSITION=4.1 " + RecordOption());
  ASSERT_TRUE(WaitUntil([&] { return CountEvents("play") > 0; }));
  Control->SetPaused(true);
  Control->StepFrame();
  EXPECT_TRUE(Control->Paused());
  ASSERT_TRUE(WaitUntil([&] { return !PlayingPositions.empty() && PlayingPositions.back() == 4.1f; }));
  EXPECT_TRUE(Control->Paused());
  const std::vector<std::string> recorded = Recorded();
  const auto step = std::find(recorded.begin(), recorded.end(), "pausing_keep frame_step");
  ASSERT_NE(step, recorded.end());
  ASSERT_NE(step + 1, recorded.end());
  EXPECT_EQ(*(step + 1), "pausing_keep_force get_time_pos");
}

}  // namespace
}  // namespace controltest
