#include "player/player_end.h"

#include <array>

namespace player {

namespace {

struct ReasonPattern {
  std::string_view Text;
  bool Whole;  // the whole line, or its beginning
  EndReasonRank Rank;
};

// As the MPlayer of Debian 12 writes them (see the transcripts in tests/data/): a missing file, a file
// no demuxer recognises (libavformat's words, or MPlayer's own demuxers'), an MP4 or QuickTime file
// without its index (cut short while it was written or copied), sound alone without a sound output,
// and the crash handler's line.
constexpr std::array kPatterns = {
    ReasonPattern{"MPlayer interrupted by signal ", false, EndReasonRank::Signal},
    ReasonPattern{"MOV: missing header (moov/cmov) chunk! Maybe broken file...", true, EndReasonRank::Damaged},
    ReasonPattern{"File not found: ", false, EndReasonRank::File},
    ReasonPattern{"Failed to recognize file format.", true, EndReasonRank::File},
    ReasonPattern{"LAVF_header: av_open_input_stream() failed", true, EndReasonRank::File},
    ReasonPattern{"Cannot open file ", false, EndReasonRank::File},
    ReasonPattern{"No stream found to handle url ", false, EndReasonRank::File},
    ReasonPattern{"Could not open/initialize audio device -> no sound.", true, EndReasonRank::SoundOutput},
};

}  // namespace

EndReasonRank RankEndReason(std::string_view line) {
  for (const ReasonPattern& p : kPatterns)
    if (p.Whole ? line == p.Text : line.starts_with(p.Text)) return p.Rank;
  return EndReasonRank::NoReason;
}

void EndReasonWatch::Clear() {
  reason_.clear();
  rank_ = EndReasonRank::NoReason;
  began_ = false;
}

void EndReasonWatch::PlaybackBegan() {
  began_ = true;
  if (rank_ >= EndReasonRank::Damaged) return;
  reason_.clear();
  rank_ = EndReasonRank::NoReason;
}

void EndReasonWatch::Take(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const EndReasonRank rank = RankEndReason(line);
    if (rank <= rank_ || (began_ && rank < EndReasonRank::Damaged)) continue;
    rank_ = rank;
    reason_ = line;
  }
}

}  // namespace player
