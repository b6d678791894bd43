// The fake child as a stand-in for MPlayer: replaying a recorded transcript and answering on stdin.

#include <gtest/gtest.h>

#include <filesystem>

#include "toolkit/process/process.h"
#include "toolkit/process_test_support.h"
#include "transcript_log.h"

namespace {

using namespace process_test;

std::string Transcript(const std::string& name) { return std::string(VIDMORA_TRANSCRIPTS) + "/" + name; }

TEST(FakeChild, ReplaysATranscriptByteForByteAndEndsAsRecorded) {
  struct TCase {
    std::string scenario;
    int status;
  };
  const TCase cases[] = {
      {"eof_short05_default", 0},
      {"badwid_pulse", 1 << 8},  // crashed in the -wid window, exit code 1
      {"stop_like_control_default", SIGPIPE},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.scenario);
    toolkit::TProcessUTF8 process = FakeChild({"--replay", Transcript(c.scenario + ".log"), "--time-scale", "0"});
    process.Execute();
    const TOutput output = ReadUntilEnd(process);
    ASSERT_TRUE(output.ended);
    EXPECT_EQ(output.out, ReadFile(Transcript(c.scenario + ".stdout.raw")));
    EXPECT_EQ(output.err, ReadFile(Transcript(c.scenario + ".stderr.raw")));
    EXPECT_EQ(process.ExitStatus(), c.status);
  }
}

TEST(FakeChild, RecordsAndAnswersCommandsWhileReplaying) {
  TempDir dir;
  const std::string record = dir.File("commands");
  // Started with MPlayer's words around its own options, as the player control starts it. The replay is
  // slowed down a hundredfold so that the recorded end does not come before our commands.
  toolkit::TProcessUTF8 process = FakeChild({"-slave",
                                             "-quiet",
                                             "-identify",
                                             "-volume",
                                             "150",
                                             "-vf",
                                             "screenshot",
                                             "-wid",
                                             "4194305",
                                             "--replay",
                                             Transcript("eof_short05_default.log"),
                                             "--time-scale",
                                             "100",
                                             "--record",
                                             record,
                                             "--reply",
                                             "get_time_pos",
                                             "ANS_TIME_POSITION=0.3",
                                             "--quit-on-line",
                                             "quit",
                                             "-vo",
                                             "x11",
                                             "/home/viewer/Videos/samples/short05.avi"});
  process.Execute();
  ASSERT_TRUE(process.WriteInput("pausing_keep_force get_time_pos\n"));
  std::string out;
  ASSERT_TRUE(WaitUntil([&] {
    out += process.ReadOutput(4096);
    return out.find("ANS_TIME_POSITION=0.3\n") != std::string::npos;
  })) << out;
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(record) == "pausing_keep_force get_time_pos\n"; })) << ReadFile(record);

  ASSERT_TRUE(process.WriteInput("pausing_keep_force quit\r\n"));
  ASSERT_TRUE(WaitUntil([&] { return !process.Running(); }));
  EXPECT_EQ(process.ExitStatus(), 0);
  EXPECT_EQ(ReadFile(record), "pausing_keep_force get_time_pos\npausing_keep_force quit\r\n");
}

// MPlayer exits right after its exit line; the fake does the same when it answers with one.
TEST(FakeChild, EndsRightAfterAnsweringWithAnExitLine) {
  toolkit::TProcessUTF8 process =
      FakeChild({"--reply", "volume 1 1", "ANS_volume=1", "--reply", "volume 1 1", "ID_EXIT=EOF", "--echo"});
  process.Execute();
  ASSERT_TRUE(process.WriteInput("pausing_keep_force volume 1 1\n"));
  const TOutput output = ReadUntilEnd(process);
  ASSERT_TRUE(output.ended);
  EXPECT_EQ(output.out, "pausing_keep_force volume 1 1\nANS_volume=1\nID_EXIT=EOF\n");
  EXPECT_EQ(process.ExitStatus(), 0);
}

}  // namespace
