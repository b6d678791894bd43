# The child-process object and the reaper, driven against the fake child. GLib only: no GTK, no X
# display.
add_executable(process_test
  ${CMAKE_CURRENT_LIST_DIR}/process_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process_end_test.cpp
)
target_include_directories(process_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(process_test PRIVATE vidmora_process vidmora_test_base GTest::gtest_main)
target_compile_definitions(process_test PRIVATE FAKE_CHILD="$<TARGET_FILE:fake_child>")
add_dependencies(process_test fake_child)
vidmora_warnings(process_test)
vidmora_gtests(process_test LABEL unit PROPERTIES TIMEOUT 60)
