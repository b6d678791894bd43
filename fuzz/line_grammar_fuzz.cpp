// libFuzzer entry point over the line grammar and the number readers (scripts/fuzz.sh builds and runs it).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/line_grammar_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RunLineGrammar(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
