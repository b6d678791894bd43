# The pure slave-protocol functions: command line, executable lookup, numbers, output lines,
# command texts and the walk over one read. No GTK, no X display, no MPlayer.
add_executable(protocol_test
  ${CMAKE_CURRENT_LIST_DIR}/protocol_command_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protocol_executable_lookup_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protocol_numbers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protocol_output_lines_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protocol_slave_commands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protocol_status_walk_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protocol_streams_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protocol_transcript_replay_test.cpp
)
target_link_libraries(protocol_test PRIVATE vidmora_protocol vidmora_test_base GTest::gtest_main)
target_compile_definitions(protocol_test PRIVATE
  VIDMORA_PROTOCOL_DATA="${VIDMORA_TEST_DATA}/protocol")
vidmora_warnings(protocol_test)
vidmora_gtests(protocol_test LABEL unit)
