// The property over text inside a tag value: whatever bytes a tag value holds, the control's walk over a
// recorded run of the real MPlayer changes the playback fields exactly as it does on the same run
// without that tag, the tags it keeps as text aside. Shared by the fuzz target and the test that
// replays the inputs the fuzzer found.
#pragma once

#include <string_view>

namespace fuzz {

// Puts `value` in place of the "Title" tag's value of tests/data/protocol/forged_tags_aonull.log (as
// MPlayer prints it, twice), walks the run as the control polls it, and aborts when any read leaves the
// fields otherwise than in the run without the tag.
void RunTagValue(std::string_view value);

}  // namespace fuzz
