# What the program remembers between runs: the stored files read and written without a display, and
# the window remembering through them under Xvfb.
add_executable(key_file_writer ${CMAKE_CURRENT_LIST_DIR}/key_file_writer.cpp)
target_link_libraries(key_file_writer PRIVATE vidmora_app_storage)

add_executable(memory_files_test ${CMAKE_CURRENT_LIST_DIR}/memory_files_test.cpp)
target_link_libraries(memory_files_test PRIVATE vidmora_app_storage vidmora_test_support GTest::gtest_main)
target_compile_definitions(memory_files_test PRIVATE KEY_FILE_WRITER="$<TARGET_FILE:key_file_writer>")
add_dependencies(memory_files_test key_file_writer)
vidmora_gtests(memory_files_test LABEL unit PROPERTIES TIMEOUT 120)

# The window with its memory; the recent files go to a folder of the build, not the user's. Its tests
# take turns with that folder: two writing the list at once could each drop the other's file.
add_executable(session_memory_test ${CMAKE_CURRENT_LIST_DIR}/session_memory_test.cpp)
target_link_libraries(session_memory_test PRIVATE vidmora_window_fixture vidmora_fake_player vidmora_gtk_test_main)
vidmora_gtests(session_memory_test LABEL gtk PROPERTIES TIMEOUT 120
  ENVIRONMENT "XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/session_memory_data"
  RESOURCE_LOCK session_memory_data)

# The program itself, several instances at once, under the end-to-end test's harness.
add_executable(memory_program_test ${CMAKE_CURRENT_LIST_DIR}/memory_program_test.cpp)
target_link_libraries(memory_program_test PRIVATE vidmora_app_logic vidmora_e2e_harness)
target_compile_definitions(memory_program_test PRIVATE
  VIDMORA_PROGRAM="$<TARGET_FILE:vidmora>"
  VIDMORA_E2E_CLIP="${VIDMORA_CLIPS}/clip3.avi")
add_dependencies(memory_program_test vidmora)
vidmora_gtests(memory_program_test LABEL e2e PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)

# The recent files, in a data folder of the build of their own.
add_executable(recent_files_test ${CMAKE_CURRENT_LIST_DIR}/recent_files_test.cpp)
target_link_libraries(recent_files_test PRIVATE vidmora_app_window vidmora_gtk_test_main)
vidmora_gtests(recent_files_test LABEL gtk PROPERTIES TIMEOUT 120
  ENVIRONMENT "XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/recent_files_data")
# The program ended from outside: Ctrl+C, and closing under a file-size limit of 0.
add_executable(program_ends_test ${CMAKE_CURRENT_LIST_DIR}/program_ends_test.cpp)
target_link_libraries(program_ends_test PRIVATE vidmora_app_logic vidmora_e2e_harness)
target_compile_definitions(program_ends_test PRIVATE FAKE_CHILD="$<TARGET_FILE:fake_child>"
  VIDMORA_PROGRAM="$<TARGET_FILE:vidmora>")
add_dependencies(program_ends_test fake_child vidmora)
vidmora_gtests(program_ends_test LABEL e2e PROPERTIES TIMEOUT 120)

# Playlists on disk: real files, folders, pipes and links in a temporary folder.
add_executable(playlist_on_disk_test ${CMAKE_CURRENT_LIST_DIR}/playlist_on_disk_test.cpp)
target_link_libraries(playlist_on_disk_test PRIVATE vidmora_app_storage vidmora_test_base GTest::gtest_main)
vidmora_gtests(playlist_on_disk_test LABEL unit)
