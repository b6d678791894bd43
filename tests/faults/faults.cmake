# Reliability under faults: MPlayer killed, stopped or missing, media it cannot play, odd file names,
# floods of output, and many open-play-stop cycles. Each test must leave the program running and nothing
# behind. Needs an X display (scripts/with-xvfb.sh), /usr/bin/mplayer, and the clips that the surface
# tests make with ffmpeg.
if(NOT TARGET vidmora_test_clips OR NOT TARGET fake_child)
  return()
endif()

# Audio alone: 1 s of a 440 Hz tone as MP3.
set(VIDMORA_FAULT_CLIPS ${CMAKE_CURRENT_BINARY_DIR}/fault_clips)
add_custom_command(
  OUTPUT ${VIDMORA_FAULT_CLIPS}/tone1.mp3
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VIDMORA_FAULT_CLIPS}
  COMMAND ${VIDMORA_FFMPEG} -nostdin -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440:duration=1
          -c:a libmp3lame -b:a 64k ${VIDMORA_FAULT_CLIPS}/tone1.part.mp3
  # Renamed only when complete, so that an interrupted run never leaves a clip that looks finished.
  COMMAND ${CMAKE_COMMAND} -E rename ${VIDMORA_FAULT_CLIPS}/tone1.part.mp3 ${VIDMORA_FAULT_CLIPS}/tone1.mp3
  COMMENT "Making the audio-only test clip with ffmpeg"
  VERBATIM)
add_custom_target(vidmora_fault_clips DEPENDS ${VIDMORA_FAULT_CLIPS}/tone1.mp3)

# The main window and process helpers shared by the fault tests.
add_library(vidmora_faults_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/faults_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../player/gtk2/player_view_fixture.cpp
)
target_link_libraries(vidmora_faults_support PUBLIC vidmora_window_fixture vidmora_fake_player vidmora_test_support)
target_compile_definitions(vidmora_faults_support PUBLIC
  VIDMORA_CLIPS="${VIDMORA_CLIPS}"
  FAULT_CLIPS="${VIDMORA_FAULT_CLIPS}"
  FAKE_CHILD="$<TARGET_FILE:fake_child>"
)
add_dependencies(vidmora_faults_support vidmora_test_clips vidmora_fault_clips fake_child)
vidmora_warnings(vidmora_faults_support)

# The player process killed, stopped or not there.
add_executable(faults_player_test
  ${CMAKE_CURRENT_LIST_DIR}/faults_player_process_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/faults_missing_player_test.cpp
)
target_link_libraries(faults_player_test PRIVATE vidmora_faults_support vidmora_gtk_test_main)
vidmora_warnings(faults_player_test)
vidmora_gtests(faults_player_test LABEL mplayer PROPERTIES TIMEOUT 120)

# Files that do not play, file names that are not plain words, and tags and names that hold MPlayer's
# own lines.
add_executable(faults_media_test
  ${CMAKE_CURRENT_LIST_DIR}/faults_media_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/faults_file_names_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/faults_forged_text_test.cpp
)
target_link_libraries(faults_media_test PRIVATE vidmora_faults_support vidmora_gtk_test_main)
vidmora_warnings(faults_media_test)
vidmora_gtests(faults_media_test LABEL mplayer FILTER -PlayerEndingBeforePlayback.* PROPERTIES TIMEOUT 120)
vidmora_gtests(faults_media_test LABEL gtk FILTER PlayerEndingBeforePlayback.* PROPERTIES TIMEOUT 120)

# Floods of output and many open-play-stop cycles: what the process holds stays bounded.
add_executable(faults_load_test
  ${CMAKE_CURRENT_LIST_DIR}/faults_flood_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/faults_cycles_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../player/control_test_support.cpp
)
target_link_libraries(faults_load_test PRIVATE vidmora_faults_support vidmora_gtk_test_main)
target_compile_definitions(faults_load_test PRIVATE CONTROL_DATA="${VIDMORA_TEST_DATA}/control")
vidmora_warnings(faults_load_test)
vidmora_gtests(faults_load_test LABEL mplayer FILTER OpenPlayStop.AFewCyclesOnMPlayer PROPERTIES TIMEOUT 120)
vidmora_gtests(faults_load_test LABEL gtk FILTER -OpenPlayStop.AFewCyclesOnMPlayer PROPERTIES TIMEOUT 120)
