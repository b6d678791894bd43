// Feeds one arbitrary input through the whole line grammar: cutting into lines, classification, the
// number readers, the screenshot name, the command texts and the walk over a read. Shared by the
// fuzz target and the test that replays the inputs the fuzzer once found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

void RunLineGrammar(std::string_view input);

}  // namespace fuzz
