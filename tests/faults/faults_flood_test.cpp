// A player that writes far more than the control reads: a tick takes at most what one pipe holds, so it
// stays short, the lines kept between ticks stay bounded, memory does not grow with the flood, and the
// main loop keeps running. The fake child floods as fast as the control drains the pipes.
#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/faults/faults_support.h"
#include "tests/player/control_test_support.h"
#include "tests/player/gtk2/player_view_fixture.h"

namespace faults {
namespace {

using surfacetest::ChildProcesses;
using testsupport::WaitUntil;

// Generous: a flood that the control kept would add tens of megabytes over these seconds.
constexpr std::size_t kRssGrowthLimitKiB = 32 * 1024;

// The bytes a list of lines was cut from, at least: the lines and the line ends between them.
std::size_t BytesOf(const std::vector<std::string>& lines) {
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size();
  return bytes + (lines.empty() ? 0 : lines.size() - 1);
}

// A transcript for the fake child's --replay: `rows` reads of 32 KiB of lines on each of standard output
// and standard error, alternating, all due at once.
void WriteFloodTranscript(const std::string& path, int rows) {
  const std::string outLines = "ID_VIDEO_CODEC=ffodivx\nA:   1.2 V:   1.2 A-V:  0.000 ct:  0.000  30/ 30  2%  1%\n";
  const std::string errLines = "[AO_ALSA] alsa-lib: pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n";
  auto chunk = [](const std::string& lines) {
    std::string bytes;
    while (bytes.size() + lines.size() <= 32 * 1024) bytes += lines;
    return bytes;
  };
  auto literal = [](const std::string& bytes) {
    std::string text = "b'";
    for (const char c : bytes) text += c == '\n' ? std::string("\\n") : std::string(1, c);
    return text + "'";
  };
  const std::string out = chunk(outLines);
  const std::string err = chunk(errLines);
  std::ofstream log(path);
  for (int i = 0; i < rows; ++i) {
    log << "   0.000 OUT " << out.size() << " " << literal(out) << "\n";
    log << "   0.000 ERR " << err.size() << " " << literal(err) << "\n";
  }
}

struct FloodCase {
  const char* Name;
  bool Lines;  // lines on both pipes; otherwise one endless line on standard output
};

std::string PrintName(const testing::TestParamInfo<FloodCase>& info) { return info.param.Name; }
void PrintTo(const FloodCase& c, std::ostream* out) { *out << c.Name; }

class OutputFlood : public controltest::ControlTest, public testing::WithParamInterface<FloodCase> {};

TEST_P(OutputFlood, TicksStayShortAndMemoryStaysBounded) {
  const FloodCase& c = GetParam();
  ShowInForm();
  const std::size_t capacity = PipeCapacity();
  ASSERT_GT(capacity, 0u);

  // What each tick read, from the lists it handed over.
  std::size_t outNow = 0, errNow = 0, mostOut = 0, mostErr = 0, mostKept = 0, floodedTicks = 0;
  Control->OnFeedback = [&](toolkit::TObject*, toolkit::TStringList& lines) { outNow += BytesOf(lines.Items()); };
  Control->OnError = [&](toolkit::TObject*, toolkit::TStringList& lines) { errNow += BytesOf(lines.Items()); };
  Control->OnPlaying = [](toolkit::TObject*, float) {};  // the polls write their queries meanwhile
  TickProbe probe;
  probe.AfterTick = [&] {
    mostOut = std::max(mostOut, outNow);
    mostErr = std::max(mostErr, errNow);
    mostKept = std::max(mostKept, BytesOf(Control->OutputLines()->Items()));
    if (outNow >= capacity / 2) ++floodedTicks;
    outNow = errNow = 0;
  };
  probe.Attach(*Control);

  // Far more than the seconds below drain, so the pipes stay full throughout.
  if (c.Lines) {
    WriteFloodTranscript(Dir.File("flood.log"), 128);
    PlayFake("--replay " + Dir.File("flood.log") + " --time-scale 0");
  } else {
    PlayFake("--flood 16000000");
  }
  const pid_t pid = Control->PlayerProcess()->ProcessId();
  outNow = 0;  // the command line that Play handed to OnFeedback was read from no pipe
  Heartbeat heartbeat;

  ASSERT_TRUE(WaitUntil([&] { return probe.Ticks() >= 4; }));
  const std::size_t rssBefore = ResidentKiB();
  ASSERT_TRUE(WaitUntil([&] { return probe.Ticks() >= 16 || !Control->IsRunning(); }, 30s));
  const std::size_t rssAfter = ResidentKiB();
  ASSERT_TRUE(Control->IsRunning()) << "the flood ended early";

  EXPECT_GE(floodedTicks, 10u) << "the flood did not fill the pipe";
  EXPECT_LE(mostOut, capacity) << "a tick read more than the output pipe holds";
  EXPECT_LE(mostErr, capacity) << "a tick read more than the error pipe holds";
  if (c.Lines) {
    EXPECT_GT(mostErr, 0u) << "no error lines were read";
  }
  EXPECT_LE(mostKept, capacity) << "OutputLines kept more than one read";
  EXPECT_LT(probe.Longest(), kStall);
  EXPECT_LT(heartbeat.LargestGap(), kStall) << "the main loop stalled";
  EXPECT_LT(rssAfter, rssBefore + kRssGrowthLimitKiB) << rssBefore << " KiB, then " << rssAfter << " KiB";

  Control->Stop();
  EXPECT_TRUE(WaitUntil([&] { return Collected(pid); }, 30s)) << "the flooding player outlived Stop";
  EXPECT_TRUE(ChildProcesses().empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, OutputFlood,
                         testing::Values(FloodCase{"LinesOnBothPipes", true}, FloodCase{"OneEndlessLine", false}),
                         PrintName);

}  // namespace
}  // namespace faults
