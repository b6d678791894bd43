// Every input kept in tests/data/fuzz-regressions/ goes through the line grammar again, and as the value
// of a tag and the title of a track in recorded runs; each one once crashed them or broke one of the checks
// in fuzz/line_grammar_input.cpp, fuzz/tag_value_input.cpp and fuzz/stream_title_input.cpp (which abort on
// failure), or is a seed the fuzzer starts from.
#include <filesystem>

#include <gtest/gtest.h>

#include "fuzz/line_grammar_input.h"
#include "fuzz/stream_title_input.h"
#include "fuzz/tag_value_input.h"
#include "tests/support/file_read.h"

TEST(FuzzRegressions, KeptInputsRunThroughTheGrammar) {
  std::size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VIDMORA_FUZZ_REGRESSIONS)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
    SCOPED_TRACE(entry.path().string());
    const std::string input = testsupport::ReadFile(entry.path().string());
    fuzz::RunLineGrammar(input);
    fuzz::RunTagValue(input);
    fuzz::RunStreamTitle(input);
    ++replayed;
  }
  EXPECT_GT(replayed, 0u) << "no regression input found";
}
