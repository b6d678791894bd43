// libFuzzer entry point over the line grammar and the number readers, and over text inside a tag value and
// a track's title of recorded runs (scripts/fuzz.sh builds and runs it).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/line_grammar_input.h"
#include "fuzz/stream_title_input.h"
#include "fuzz/tag_value_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::RunLineGrammar(input);
  fuzz::RunTagValue(input);
  fuzz::RunStreamTitle(input);
  return 0;
}
