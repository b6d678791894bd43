// Cost of one tick's work on standard output: cutting one read into lines and walking them.
// Half of the lines are consumed answers (volume answers and "sending VFCTRL_SCREENSHOT!"), so the
// removal of consumed lines is exercised at every size; the cost per line must not grow with the
// size of the read.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "player/output_lines.h"
#include "player/status_walk.h"

namespace {

class NullSink : public player::StatusWalkSink {
 public:
  void SendPauseQuery() override {}
  Next Screenshot(std::string_view) override { return Next::Continue; }
};

// One read of `lines` lines as MPlayer could print them.
std::string MakeRead(long lines) {
  static constexpr std::string_view kOrdinary[] = {
      "VO: [x11] 320x240 => 320x240 Planar YV12  [fs] [zoom]",
      "ID_VIDEO_ASPECT=1.3333",
      "Movie-Aspect is 1.33:1 - prescaling to correct movie aspect.",
      "ANS_pause=no",
  };
  static constexpr std::string_view kConsumed[] = {"ANS_volume=79.000000", "sending VFCTRL_SCREENSHOT!"};
  std::string read;
  for (long i = 0; i < lines; ++i) {
    read += i % 2 == 0 ? kConsumed[(i / 2) % 2] : kOrdinary[(i / 2) % 4];
    read += '\n';
  }
  return read;
}

void SetLineCounters(benchmark::State& state) {
  const auto lines = static_cast<std::int64_t>(state.iterations() * state.range(0));
  state.SetItemsProcessed(lines);
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CutLines(benchmark::State& state) {
  const std::string read = MakeRead(state.range(0));
  for (auto _ : state) {
    std::vector<std::string> lines = player::CutLines(read);
    benchmark::DoNotOptimize(lines.data());
  }
  SetLineCounters(state);
}

void BM_CutAndWalk(benchmark::State& state) {
  const std::string read = MakeRead(state.range(0));
  NullSink sink;
  const player::WalkOptions options{true, true};
  for (auto _ : state) {
    player::PlaybackStatus status;
    status.VolumeQueryPending = true;
    std::vector<std::string> lines = player::CutLines(read);
    const player::WalkResult result = player::WalkOutputLines(lines, status, options, sink);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(lines.data());
    if (lines.size() != static_cast<std::size_t>(state.range(0) / 2)) {
      state.SkipWithError("the consumed half was not removed");
      break;
    }
  }
  SetLineCounters(state);
}

BENCHMARK(BM_CutLines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutAndWalk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
