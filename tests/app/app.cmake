# Test programs of the main window (module app).

# --- Time texts: formatting seconds, whole seconds, reading the jump button's caption. ---
# Pure functions with no GTK or player behind them: the test links the logic room alone.
add_executable(stream_texts_test ${CMAKE_CURRENT_LIST_DIR}/stream_texts_test.cpp)
target_link_libraries(stream_texts_test PRIVATE vidmora_app_logic GTest::gtest_main)
vidmora_gtests(stream_texts_test LABEL unit)

add_executable(time_text_test ${CMAKE_CURRENT_LIST_DIR}/time_text_test.cpp)
target_link_libraries(time_text_test PRIVATE vidmora_app_logic GTest::gtest_main)
vidmora_gtests(time_text_test LABEL unit)
# --- End of time texts. ---

# --- The window's pure parts: command line, key table, list of files, dropped URI lists, the caption
# of a file without pictures. ---
add_executable(app_text_test
  ${CMAKE_CURRENT_LIST_DIR}/command_line_options_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dropped_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_bindings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mpris_state_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play_order_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play_queue_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/playlist_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_log_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_only_caption_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/speed_and_loop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_preferences_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/volume_steps_test.cpp
)
target_link_libraries(app_text_test PRIVATE vidmora_app_logic vidmora_test_base PkgConfig::GDK2 PkgConfig::GIO2
  GTest::gtest_main)
target_compile_definitions(app_text_test PRIVATE MANUAL_PAGE_SOURCE="${CMAKE_SOURCE_DIR}/data/vidmora.1.in"
  README_SOURCE="${CMAKE_SOURCE_DIR}/README.md"
  DESKTOP_ENTRY_SOURCE="${CMAKE_SOURCE_DIR}/data/org.quillmarsh.Vidmora.desktop")
vidmora_gtests(app_text_test LABEL unit)

# The program's command line run as a shell runs it, without an X display.
add_executable(program_command_line_test ${CMAKE_CURRENT_LIST_DIR}/program_command_line_test.cpp)
target_link_libraries(program_command_line_test PRIVATE PkgConfig::GTK2 GTest::gtest_main)
target_compile_definitions(program_command_line_test PRIVATE VIDMORA_PROGRAM="$<TARGET_FILE:vidmora>")
add_dependencies(program_command_line_test vidmora)
vidmora_gtests(program_command_line_test LABEL unit)
# --- End of the pure parts. ---

# --- Main window: composition, handlers against the player control. ---
# The window as the program makes it, with the errors that reach the application collected: shared by
# every test program that opens the main window.
add_library(vidmora_window_fixture STATIC ${CMAKE_CURRENT_LIST_DIR}/window_fixture.cpp)
target_link_libraries(vidmora_window_fixture PUBLIC vidmora_app_window vidmora_test_support)

# Real GTK widgets under Xvfb; the player control runs a small script that hands its options to the
# fake child program, which records every command line the window's actions make the control send.
add_executable(main_form_test ${CMAKE_CURRENT_LIST_DIR}/main_form_test.cpp)
target_link_libraries(main_form_test PRIVATE vidmora_window_fixture vidmora_fake_player vidmora_gtk_test_main)
vidmora_gtests(main_form_test LABEL gtk FILTER "-MainFormTest.APausedPlayerCostsTheWindowNoXRequest"
  PROPERTIES TIMEOUT 120)
vidmora_gtests_on_own_display(main_form_test LABEL gtk TESTS MainFormTest.APausedPlayerCostsTheWindowNoXRequest)

# Keys, volume scale, wheel, list of files and drops of the main window, against the fake player.
add_executable(everyday_controls_test ${CMAKE_CURRENT_LIST_DIR}/everyday_controls_test.cpp)
target_link_libraries(everyday_controls_test PRIVATE vidmora_window_fixture vidmora_fake_player vidmora_gtk_test_main)
vidmora_gtests(everyday_controls_test LABEL gtk PROPERTIES TIMEOUT 120)

# The list window: its rows, double-click, Return, Delete, drags and its buttons, against the fake player.
add_executable(playlist_window_test ${CMAKE_CURRENT_LIST_DIR}/playlist_window_test.cpp)
target_link_libraries(playlist_window_test PRIVATE vidmora_window_fixture vidmora_fake_player vidmora_gtk_test_main)
vidmora_gtests(playlist_window_test LABEL gtk PROPERTIES TIMEOUT 120)

# The keys of the audio tracks, subtitles, chapters and frames, and loading a subtitle file, against the
# fake player.
add_executable(stream_controls_test ${CMAKE_CURRENT_LIST_DIR}/stream_controls_test.cpp)
target_link_libraries(stream_controls_test PRIVATE vidmora_window_fixture vidmora_fake_player vidmora_gtk_test_main)
vidmora_gtests(stream_controls_test LABEL gtk PROPERTIES TIMEOUT 120)

find_package(X11 REQUIRED)
# The same against the real MPlayer: its volume answers with PulseAudio and ALSA, a list of clips.
add_executable(everyday_mplayer_test ${CMAKE_CURRENT_LIST_DIR}/everyday_mplayer_test.cpp)
target_link_libraries(everyday_mplayer_test PRIVATE vidmora_window_fixture vidmora_gtk_test_main)
target_compile_definitions(everyday_mplayer_test PRIVATE VIDMORA_CLIPS="${VIDMORA_CLIPS}")
add_dependencies(everyday_mplayer_test vidmora_test_clips)
vidmora_gtests(everyday_mplayer_test LABEL mplayer PROPERTIES TIMEOUT 180)

# The window as the session's media player (MPRIS 2) on a bus of the test's own, playing real clips.
add_executable(mpris_mplayer_test ${CMAKE_CURRENT_LIST_DIR}/mpris_mplayer_test.cpp)
target_link_libraries(mpris_mplayer_test PRIVATE vidmora_window_fixture vidmora_test_bus vidmora_gtk_test_main)
target_compile_definitions(mpris_mplayer_test PRIVATE VIDMORA_CLIPS="${VIDMORA_CLIPS}")
add_dependencies(mpris_mplayer_test vidmora_test_clips)
vidmora_gtests(mpris_mplayer_test LABEL mplayer PROPERTIES TIMEOUT 180)

# The same keys against the real MPlayer; the subtitles read back from the screen, on an X display of
# the test's own so that no other window covers the picture.
add_executable(stream_controls_mplayer_test ${CMAKE_CURRENT_LIST_DIR}/stream_controls_mplayer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../player/gtk2/player_view_fixture.cpp)
target_link_libraries(stream_controls_mplayer_test PRIVATE vidmora_window_fixture vidmora_gtk_test_main X11::X11)
target_compile_definitions(stream_controls_mplayer_test PRIVATE VIDMORA_CLIPS="${VIDMORA_CLIPS}")
add_dependencies(stream_controls_mplayer_test vidmora_test_clips)
vidmora_gtests(stream_controls_mplayer_test LABEL mplayer FILTER "-*TheSubtitleText*:*LatinOne*"
  PROPERTIES TIMEOUT 180)
vidmora_gtests_on_own_display(stream_controls_mplayer_test LABEL mplayer TESTS
  StreamControlsMPlayerTest.TheSubtitleTextOnThePictureFollowsTheTrackChosen
  StreamControlsMPlayerTest.LatinOneAndUtf8SubtitleFilesShowTheSameLetters
  StreamControlsMPlayerTest.FoundLatinOneAndUtf8SubtitleFilesShowTheLettersOfAUtf8Copy)

# The screen kept awake while a picture plays: the session's services faked on a bus of the test's own,
# and the X server's screen saver (the screen saver extension's state) on a display of the test's own.
pkg_check_modules(XSS REQUIRED IMPORTED_TARGET xscrnsaver)
add_executable(idle_inhibit_mplayer_test ${CMAKE_CURRENT_LIST_DIR}/idle_inhibit_mplayer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x_screen_saver.cpp)
target_link_libraries(idle_inhibit_mplayer_test PRIVATE vidmora_window_fixture vidmora_test_bus vidmora_gtk_test_main
  PkgConfig::XSS X11::X11)
target_compile_definitions(idle_inhibit_mplayer_test PRIVATE VIDMORA_CLIPS="${VIDMORA_CLIPS}"
  VIDMORA_SOUND_ONLY="${CMAKE_SOURCE_DIR}/tests/data/media/audio5.ogg")
add_dependencies(idle_inhibit_mplayer_test vidmora_test_clips)
vidmora_gtests(idle_inhibit_mplayer_test LABEL mplayer FILTER "-*TheXScreenSaver*" PROPERTIES TIMEOUT 180)
vidmora_gtests_on_own_display(idle_inhibit_mplayer_test LABEL mplayer TESTS
  IdleInhibitTest.TheXScreenSaverWaitsOnlyWhileNoPicturePlays)

# Fullscreen under a real window manager, on an X display of its own so that the manager handles no
# other test's window; openbox comes from scripts/install-deps.sh test.
# The second test plays a clip with the real MPlayer.
find_program(VIDMORA_OPENBOX openbox REQUIRED)
add_executable(fullscreen_test ${CMAKE_CURRENT_LIST_DIR}/fullscreen_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../player/gtk2/player_view_fixture.cpp)
target_link_libraries(fullscreen_test PRIVATE vidmora_window_fixture vidmora_fake_player vidmora_gtk_test_main X11::X11)
target_compile_definitions(fullscreen_test PRIVATE VIDMORA_CLIPS="${VIDMORA_CLIPS}")
add_dependencies(fullscreen_test vidmora_test_clips)
foreach(test IN ITEMS TheWindowFillsTheScreenWithoutBarsAndComesBackAsItWas:gtk
                      TheMenuOnThePictureOpensAboveItAndActs:gtk
                      TheBarShowsOnMotionActsAndHidesWithoutResizingThePicture:gtk
                      TheBandsAroundThePictureAreBlackAfterEveryRoundTrip:mplayer)
  string(REPLACE ":" ";" test ${test})
  list(GET test 0 name)
  list(GET test 1 label)
  add_test(NAME FullScreenTest.${name}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh ${CMAKE_CURRENT_LIST_DIR}/../support/with-window-manager.sh
            $<TARGET_FILE:fullscreen_test> --gtest_filter=FullScreenTest.${name})
  set_tests_properties(FullScreenTest.${name} PROPERTIES LABELS ${label} TIMEOUT 120)
endforeach()
# --- End of main window. ---

# --- The cover of a sound file: found in its tags, read from disk, decoded, handed back. ---
add_executable(embedded_cover_test ${CMAKE_CURRENT_LIST_DIR}/embedded_cover_test.cpp)
target_link_libraries(embedded_cover_test PRIVATE vidmora_app_window GTest::gtest_main)
target_compile_definitions(embedded_cover_test PRIVATE VIDMORA_CLIPS="${VIDMORA_CLIPS}")
add_dependencies(embedded_cover_test vidmora_test_clips)
vidmora_gtests(embedded_cover_test LABEL unit)

# --- Subtitle files made UTF-8 for MPlayer: the text, and the copy on disk. ---
add_executable(subtitle_copy_test ${CMAKE_CURRENT_LIST_DIR}/subtitle_copy_test.cpp)
target_link_libraries(subtitle_copy_test PRIVATE vidmora_app_storage vidmora_test_base GTest::gtest_main)
vidmora_gtests(subtitle_copy_test LABEL unit)

# --- Failed ends: MPlayer's reason in its recorded output, the message built from an end, a run that
# plays nothing, the file as it is on disk, the failures of a list. ---
add_executable(playback_failure_test ${CMAKE_CURRENT_LIST_DIR}/playback_failure_test.cpp)
target_link_libraries(playback_failure_test PRIVATE vidmora_app_storage GTest::gtest_main)
target_compile_definitions(playback_failure_test PRIVATE VIDMORA_END_DATA="${VIDMORA_TEST_DATA}/end")
vidmora_gtests(playback_failure_test LABEL unit)
# --- End of failed ends. ---

# --- Speed, loop, screenshots, what is playing, MPlayer's log ---
# The text of the "what is playing" window and the screenshot folder: no display, no player.
add_executable(player_features_text_test ${CMAKE_CURRENT_LIST_DIR}/player_features_text_test.cpp)
target_link_libraries(player_features_text_test PRIVATE vidmora_app_window vidmora_test_base GTest::gtest_main)
vidmora_gtests(player_features_text_test LABEL unit)
# Text from outside the program (names and tags that are not UTF-8, a 10 MiB line) in the window and
# its two text windows, against the fake player.
add_executable(outside_text_test ${CMAKE_CURRENT_LIST_DIR}/outside_text_test.cpp)
target_link_libraries(outside_text_test PRIVATE vidmora_window_fixture vidmora_fake_player vidmora_gtk_test_main)
vidmora_gtests(outside_text_test LABEL gtk PROPERTIES TIMEOUT 180)
# The keys against the real MPlayer: speed, loop, screenshots, the two windows.
add_executable(player_features_mplayer_test ${CMAKE_CURRENT_LIST_DIR}/player_features_mplayer_test.cpp)
target_link_libraries(player_features_mplayer_test PRIVATE vidmora_window_fixture vidmora_gtk_test_main)
target_compile_definitions(player_features_mplayer_test PRIVATE VIDMORA_CLIPS="${VIDMORA_CLIPS}"
  VIDMORA_SOUND_ONLY="${CMAKE_SOURCE_DIR}/tests/data/media/audio5.ogg")
add_dependencies(player_features_mplayer_test vidmora_test_clips)
vidmora_gtests(player_features_mplayer_test LABEL mplayer PROPERTIES TIMEOUT 180)

# Playing a file again, and a file resumed where it was left, with the real MPlayer and the window's
# memory; the recent files go to a folder of the build.
add_executable(replay_resume_mplayer_test ${CMAKE_CURRENT_LIST_DIR}/replay_resume_mplayer_test.cpp)
target_link_libraries(replay_resume_mplayer_test PRIVATE vidmora_window_fixture vidmora_gtk_test_main)
target_compile_definitions(replay_resume_mplayer_test PRIVATE VIDMORA_CLIPS="${VIDMORA_CLIPS}")
add_dependencies(replay_resume_mplayer_test vidmora_test_clips)
vidmora_gtests(replay_resume_mplayer_test LABEL mplayer PROPERTIES TIMEOUT 180
  ENVIRONMENT "XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/replay_resume_data")

# --- The menu on the picture, the keys window and the tooltips, against the fake player. A menu takes
# the display's pointer and keyboard while it is open: each test opens it on an X display of its own.
add_executable(picture_menu_test ${CMAKE_CURRENT_LIST_DIR}/picture_menu_test.cpp)
target_link_libraries(picture_menu_test PRIVATE vidmora_window_fixture vidmora_fake_player vidmora_gtk_test_main)
vidmora_gtests_on_own_display(picture_menu_test LABEL gtk TESTS
  PictureMenuTest.ItemsAreTheTablesWithTheirKeysGreyedWhenTheyCannotActAndCheckedWhenOn
  PictureMenuTest.ASpeedChosenInTheMenuIsSentShownAndCheckedNextTime
  PictureMenuTest.TheSubmenusListTheFilesTracksAndChaptersWithTheCurrentOnesCheckedAndChooseThem
  PictureMenuTest.EachItemDoesExactlyWhatItsKeyDoes
  PictureMenuTest.ARightClickTheMenuKeyAndShiftF10OpenItWhicheverControlHasTheFocus
  PictureMenuTest.TheKeysWindowListsEveryRowGroupedAsTheMenuFromF1AndFromTheMenu
  PictureMenuTest.ButtonsAndTheVolumeScaleNameWhatTheyDoAndTheirKeysCaptionsUnchanged
  PictureMenuTest.ARecentFileChosenInTheMenuPlaysAsAFileChosenThroughOuvrir)
set_tests_properties(PictureMenuTest.ARecentFileChosenInTheMenuPlaysAsAFileChosenThroughOuvrir PROPERTIES
  ENVIRONMENT "XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/picture_menu_data")
# --- End of the menu on the picture. ---

# Playlists in the window: read, dropped, saved, kept across a restart, repeated and shuffled, against
# the fake player.
# A drop with Ctrl held holds the display's keyboard (XTest): that test runs on a display of its own.
add_executable(playlists_in_window_test ${CMAKE_CURRENT_LIST_DIR}/playlists_in_window_test.cpp)
target_link_libraries(playlists_in_window_test PRIVATE vidmora_window_fixture vidmora_fake_player vidmora_gtk_test_main
  X11::X11 X11::Xtst)
vidmora_gtests(playlists_in_window_test LABEL gtk FILTER "-*CtrlHeldOnTheKeyboard*" PROPERTIES TIMEOUT 120)
vidmora_gtests_on_own_display(playlists_in_window_test LABEL gtk TESTS
  PlaylistsInWindowTest.CtrlHeldOnTheKeyboardAsFilesLandPutsThemAtTheEndOfTheList)
