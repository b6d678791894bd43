# Test programs of the main window (module app).

# --- Time texts: formatting seconds, whole seconds, reading the jump button's caption. ---
# Pure functions with no GTK or player behind them, so the test builds the one source itself and
# does not wait on the rest of the window's library.
add_executable(time_text_test
  ${CMAKE_CURRENT_LIST_DIR}/time_text_test.cpp
  ${CMAKE_SOURCE_DIR}/app/time_text.cpp
)
target_include_directories(time_text_test PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(time_text_test PRIVATE GTest::gtest_main)
gtest_discover_tests(time_text_test DISCOVERY_MODE PRE_TEST)
# --- End of time texts. ---
