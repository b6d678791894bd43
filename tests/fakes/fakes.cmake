# The scripted child program that the process and player tests start instead of a real program.
add_executable(fake_child ${CMAKE_CURRENT_LIST_DIR}/fake_child.cpp)
vidmora_warnings(fake_child)

# The fake child as the player of the control and the window: a program that notes each start and runs
# the fake with a test's words.
add_library(vidmora_fake_player STATIC ${CMAKE_CURRENT_LIST_DIR}/fake_player.cpp)
target_link_libraries(vidmora_fake_player PUBLIC vidmora_test_base)
target_compile_definitions(vidmora_fake_player PRIVATE FAKE_CHILD="$<TARGET_FILE:fake_child>")
add_dependencies(vidmora_fake_player fake_child)
vidmora_warnings(vidmora_fake_player)

# The recorded transcripts of the real MPlayer that the repository ships.
set(VIDMORA_TRANSCRIPTS ${VIDMORA_TEST_DATA}/mplayer/transcripts)

# The transcript reader, and the fake child replaying transcripts through the process object.
add_executable(fake_child_test
  ${CMAKE_CURRENT_LIST_DIR}/transcript_log_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_child_test.cpp
)
target_include_directories(fake_child_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(fake_child_test PRIVATE vidmora_process vidmora_test_base GTest::gtest_main)
target_compile_definitions(fake_child_test PRIVATE
  FAKE_CHILD="$<TARGET_FILE:fake_child>"
  VIDMORA_TRANSCRIPTS="${VIDMORA_TRANSCRIPTS}"
)
add_dependencies(fake_child_test fake_child)
vidmora_warnings(fake_child_test)
vidmora_gtests(fake_child_test LABEL unit PROPERTIES TIMEOUT 60)
