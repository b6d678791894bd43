# Replays the inputs that once made the line-grammar fuzzer fail, and the seeds it starts from.
add_executable(fuzz_regression_test
  ${CMAKE_CURRENT_LIST_DIR}/fuzz_regression_test.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/line_grammar_input.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/tag_value_input.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/stream_title_input.cpp)
target_link_libraries(fuzz_regression_test PRIVATE vidmora_protocol GTest::gtest_main)
target_compile_definitions(fuzz_regression_test PRIVATE
  VIDMORA_FUZZ_REGRESSIONS="${VIDMORA_TEST_DATA}/fuzz-regressions"
  VIDMORA_TAG_TRANSCRIPT="${VIDMORA_TEST_DATA}/protocol/forged_tags_aonull.log"
  VIDMORA_STREAM_TRANSCRIPT="${VIDMORA_TEST_DATA}/protocol/tracks_mkv_aonull.log")
vidmora_warnings(fuzz_regression_test)
vidmora_gtests(fuzz_regression_test LABEL unit)
