# The player control driven against the fake child standing in for MPlayer: launch and stop, slave
# commands, ticks, and the polling of replayed MPlayer transcripts. Needs an X display
# (scripts/with-xvfb.sh). Each test runs in its own process, so that ctest -j runs the slow replays side by side.
add_executable(control_test
  ${CMAKE_CURRENT_LIST_DIR}/control_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_launch_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_stop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_commands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_replay_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_tick_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_streams_test.cpp
)
target_link_libraries(control_test PRIVATE vidmora_player vidmora_gtk_test_main)
target_compile_definitions(control_test PRIVATE
  FAKE_CHILD="$<TARGET_FILE:fake_child>"
  CONTROL_DATA="${VIDMORA_TEST_DATA}/control"
)
add_dependencies(control_test fake_child)
vidmora_warnings(control_test)
vidmora_gtests(control_test LABEL gtk PROPERTIES TIMEOUT 60)
