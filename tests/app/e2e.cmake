# The program used as a person uses it: the real window, the real GTK file chooser and the real
# MPlayer, driven with synthetic mouse and keyboard input (xdotool) under the tests' Xvfb.
find_package(X11 REQUIRED)
find_program(VIDMORA_XDOTOOL xdotool REQUIRED)
# The clip is the one the player view's tests make with tests/data/make_clips.sh.
if(NOT TARGET vidmora_test_clips)
  message(FATAL_ERROR "the end-to-end test plays the clips made by tests/player/gtk2/surface.cmake")
endif()

# What the end-to-end tests share, compiled once: a program started in a home and working folder of
# its own with its output kept, the X display read back, and synthetic input through xdotool. Each test
# program says which program it starts: the build's, the installed one, a build of its own.
add_library(vidmora_e2e_harness STATIC
  ${CMAKE_CURRENT_LIST_DIR}/e2e_desktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/e2e_session.cpp
)
target_link_libraries(vidmora_e2e_harness PUBLIC vidmora_gtk_test_main X11::X11)
target_compile_definitions(vidmora_e2e_harness PRIVATE VIDMORA_XDOTOOL="${VIDMORA_XDOTOOL}")
add_dependencies(vidmora_e2e_harness vidmora_test_clips)

# The program as a user starts it: its window appears where it puts it, and closing it ends the
# program. Neither the pointer nor the keyboard is used, so it runs beside other tests.
add_executable(startup_test ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp)
target_link_libraries(startup_test PRIVATE vidmora_e2e_harness)
target_compile_definitions(startup_test PRIVATE VIDMORA_PROGRAM="$<TARGET_FILE:vidmora>")
add_dependencies(startup_test vidmora)
vidmora_gtests(startup_test LABEL e2e PROPERTIES TIMEOUT 60)

add_executable(e2e_test ${CMAKE_CURRENT_LIST_DIR}/e2e_test.cpp)
target_link_libraries(e2e_test PRIVATE vidmora_e2e_harness)
target_compile_definitions(e2e_test PRIVATE
  VIDMORA_PROGRAM="$<TARGET_FILE:vidmora>"
  VIDMORA_E2E_CLIP="${VIDMORA_CLIPS}/clip3.avi"
  VIDMORA_E2E_LONG_CLIP="${VIDMORA_CLIPS}/clip90.avi"
  VIDMORA_E2E_TRACKS="${VIDMORA_CLIPS}/tracks.mkv")
add_dependencies(e2e_test vidmora)
# Serial: the test moves the one pointer of the display and types into whichever window has the
# keyboard, and the other tests' windows open at the same place as the program's.
vidmora_gtests(e2e_test LABEL e2e PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)

# Files from the command line, keys and fullscreen: the program under a window manager (openbox) on
# an X display of its own, so that neither the manager nor the keys reach other tests' windows.
add_executable(e2e_everyday_test ${CMAKE_CURRENT_LIST_DIR}/e2e_everyday_test.cpp)
target_link_libraries(e2e_everyday_test PRIVATE vidmora_e2e_harness)
target_compile_definitions(e2e_everyday_test PRIVATE
  VIDMORA_PROGRAM="$<TARGET_FILE:vidmora>"
  VIDMORA_E2E_CLIP="${VIDMORA_CLIPS}/clip3.avi")
add_dependencies(e2e_everyday_test vidmora)
foreach(test KeysFullScreenAndATwoFileListFromTheCommandLine SpeedLoopAndScreenshotFromTheKeys)
  add_test(NAME EndToEndEveryday.${test}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh ${CMAKE_CURRENT_LIST_DIR}/../support/with-window-manager.sh
            $<TARGET_FILE:e2e_everyday_test> --gtest_filter=EndToEndEveryday.${test})
  set_tests_properties(EndToEndEveryday.${test} PROPERTIES LABELS "e2e" TIMEOUT 180)
endforeach()

# The list window with the real MPlayer and a real double-click, under a window manager on an X display
# of its own.
add_executable(e2e_playlist_test ${CMAKE_CURRENT_LIST_DIR}/e2e_playlist_test.cpp)
target_link_libraries(e2e_playlist_test PRIVATE vidmora_e2e_harness)
target_compile_definitions(e2e_playlist_test PRIVATE
  VIDMORA_PROGRAM="$<TARGET_FILE:vidmora>"
  VIDMORA_E2E_CLIP="${VIDMORA_CLIPS}/clip3.avi")
add_dependencies(e2e_playlist_test vidmora)
add_test(NAME EndToEndPlaylist.PlaysTheThirdFileOfAPlaylistByDoubleClickAndMovesPastAFileGoneFromTheDisk
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh ${CMAKE_CURRENT_LIST_DIR}/../support/with-window-manager.sh
          $<TARGET_FILE:e2e_playlist_test>)
set_tests_properties(EndToEndPlaylist.PlaysTheThirdFileOfAPlaylistByDoubleClickAndMovesPastAFileGoneFromTheDisk
  PROPERTIES LABELS "e2e" TIMEOUT 180)

# The program as the desktop's media controls reach it (MPRIS 2), on a session bus of the test's own and
# under a window manager on an X display of its own (fullscreen).
add_executable(e2e_mpris_test ${CMAKE_CURRENT_LIST_DIR}/e2e_mpris_test.cpp)
target_link_libraries(e2e_mpris_test PRIVATE vidmora_e2e_harness vidmora_test_bus vidmora_app_logic)
target_compile_definitions(e2e_mpris_test PRIVATE
  VIDMORA_PROGRAM="$<TARGET_FILE:vidmora>"
  VIDMORA_E2E_CLIP="${VIDMORA_CLIPS}/clip90.avi")
add_dependencies(e2e_mpris_test vidmora)
add_test(NAME EndToEndMpris.TheProgramAnswersOnTheSessionBusAndASecondOneTakesANameOfItsOwn
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh ${CMAKE_CURRENT_LIST_DIR}/../support/with-window-manager.sh
          $<TARGET_FILE:e2e_mpris_test> --gtest_filter=EndToEndMpris.*)
set_tests_properties(EndToEndMpris.TheProgramAnswersOnTheSessionBusAndASecondOneTakesANameOfItsOwn
  PROPERTIES LABELS "e2e" TIMEOUT 180)
add_test(NAME EndToEndIdle.TheSessionIsHeldWhileThePicturePlaysAndReleasedEvenWhenTheProgramIsKilled
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh $<TARGET_FILE:e2e_mpris_test>
          --gtest_filter=EndToEndIdle.TheSessionIsHeldWhileThePicturePlaysAndReleasedEvenWhenTheProgramIsKilled)
set_tests_properties(EndToEndIdle.TheSessionIsHeldWhileThePicturePlaysAndReleasedEvenWhenTheProgramIsKilled
  PROPERTIES LABELS "e2e" TIMEOUT 180)

# One window per user and display: later starts hand their files over, on a session bus of the test's own.
add_executable(e2e_single_window_test ${CMAKE_CURRENT_LIST_DIR}/e2e_single_window_test.cpp)
target_link_libraries(e2e_single_window_test PRIVATE vidmora_e2e_harness vidmora_test_bus vidmora_app_logic)
target_compile_definitions(e2e_single_window_test PRIVATE
  VIDMORA_PROGRAM="$<TARGET_FILE:vidmora>" VIDMORA_CLIPS="${VIDMORA_CLIPS}")
add_dependencies(e2e_single_window_test vidmora)
add_test(NAME EndToEndSingleWindow.LaterStartsHandTheirFilesToTheOpenWindowUnlessAskedForTheirOwn
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh $<TARGET_FILE:e2e_single_window_test>)
set_tests_properties(EndToEndSingleWindow.LaterStartsHandTheirFilesToTheOpenWindowUnlessAskedForTheirOwn
  PROPERTIES LABELS "e2e" TIMEOUT 180)
