/*
 * Runs one arbitrary input through the line grammar and aborts the process when a checked property
 * fails. Each cut line must hold no CR or LF, lowering must keep its length, and its screenshot
 * image name must be no longer than it. Answer lines also go through the three number readers.
 * Finally the cut lines are walked against a sink that counts pause queries and checks screenshot
 * paths, and the walk must not add lines.
 */
#include "fuzz/line_grammar_input.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "player/command_line.h"
#include "player/numbers.h"
#include "player/output_lines.h"
#include "player/slave_commands.h"
#include "player/status_walk.h"

namespace fuzz {

namespace {

// Answers every request of the walk without side effects, checking what it is handed.
class CheckingSink : public player::StatusWalkSink {
 public:
  void SendPauseQuery() override { ++pause_queries; }
  Next Screenshot(std::string_view imageName) override {
    // The path must be the four bytes of "/tmp", one more byte and the name; for "a.png" that is
    // 10 bytes.
    if (player::ScreenshotPath("/tmp", imageName).size() != 5 + imageName.size()) std::abort();
    return Next::Continue;
  }
  int pause_queries = 0;
};

}  // namespace

void RunLineGrammar(std::string_view input) {
  std::vector<std::string> lines = player::CutLines(input);
  for (const std::string& line : lines) {
    // A line holds no line end.
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    const std::string lowered = player::LowerAscii(line);
    if (lowered.size() != line.size()) std::abort();
    const player::ClassifiedLine c = player::ClassifyLine(lowered);
    if (c.Kind == player::LineKind::Answer) {
      player::ReadNumber(c.Value, -1.0);
      player::ReadWhole(c.Value);
      player::ReadVolume(c.Value);
    }
    if (player::ScreenshotImageName(lowered).size() > lowered.size()) std::abort();
    player::QuoteIfNeeded(line);
    player::LoadFileCommand(line);
    player::CommandLineFor(line);
  }
  // The whole input, not the cut lines, so line ends inside it reach the splitter as separators.
  player::RenderCommandLine(player::SplitStartArguments(input));

  player::PlaybackStatus status;
  // These flags make the walk take the steps that depend on a pending time query and on assigned
  // play handlers.
  status.TimeQueryPending = true;
  player::WalkOptions options;
  options.OnPlayAssigned = true;
  options.OnPlayingAssigned = true;
  CheckingSink sink;
  const std::size_t before = lines.size();
  player::WalkOutputLines(lines, status, options, sink);
  if (lines.size() > before) std::abort();
}

}  // namespace fuzz
