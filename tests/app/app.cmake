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
vidmora_gtests(time_text_test LABEL unit)
# --- End of time texts. ---

# --- Main window: composition, handlers against the player control, start-up. ---
# Real GTK widgets under Xvfb; the player control runs a small script that hands its options to the
# fake child program, which records every command line the window's actions make the control send.
add_executable(main_form_test ${CMAKE_CURRENT_LIST_DIR}/main_form_test.cpp)
target_link_libraries(main_form_test PRIVATE vidmora_app vidmora_gtk_test_main)
target_compile_definitions(main_form_test PRIVATE FAKE_CHILD="$<TARGET_FILE:fake_child>")
add_dependencies(main_form_test fake_child)
vidmora_gtests(main_form_test LABEL gtk PROPERTIES TIMEOUT 120)

# The program as a user starts it: its window appears, and closing it ends the program.
find_package(X11 REQUIRED)
add_executable(startup_test ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp)
target_link_libraries(startup_test PRIVATE vidmora_test_support X11::X11 GTest::gtest_main)
target_compile_definitions(startup_test PRIVATE VIDMORA_PROGRAM="$<TARGET_FILE:vidmora>")
add_dependencies(startup_test vidmora)
vidmora_gtests(startup_test LABEL e2e PROPERTIES TIMEOUT 60)
# --- End of main window. ---

# --- Failed ends: MPlayer's reason in its recorded output, and the message built from an end. ---
add_executable(playback_failure_test ${CMAKE_CURRENT_LIST_DIR}/playback_failure_test.cpp)
target_link_libraries(playback_failure_test PRIVATE vidmora_app GTest::gtest_main)
target_compile_definitions(playback_failure_test PRIVATE VIDMORA_END_DATA="${VIDMORA_TEST_DATA}/end")
vidmora_gtests(playback_failure_test LABEL unit)
# --- End of failed ends. ---
