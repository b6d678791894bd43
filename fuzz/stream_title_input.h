// The property over text inside a track's title: whatever bytes the title of an audio track holds, the
// control's walk over a recorded run of the real MPlayer leaves every field as it does on the same run with
// the recorded title, but for the lists of tracks, chapters and subtitle files, which text among the track
// lines can add to (player/README.md), and the video codec's name. Shared by the fuzz target and the test
// that replays the inputs the fuzzer found.
#pragma once

#include <string_view>

namespace fuzz {

// Puts `value` in place of the title "Commentary" of audio track 1 of tests/data/protocol/tracks_mkv_aonull.log
// (as MPlayer prints it, twice), walks the run as the control polls it, and aborts when any read leaves the
// fields otherwise than in the recorded run.
void RunStreamTitle(std::string_view value);

}  // namespace fuzz
