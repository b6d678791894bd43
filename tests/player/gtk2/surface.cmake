# The player control's native surface on a real form, and the real MPlayer playing into it.
# Needs an X display (scripts/with-xvfb.sh), /usr/bin/mplayer and, at build time, ffmpeg for the clips.
find_program(VIDMORA_FFMPEG ffmpeg REQUIRED)
set(VIDMORA_CLIPS ${CMAKE_CURRENT_BINARY_DIR}/clips)
add_custom_command(
  OUTPUT ${VIDMORA_CLIPS}/clip3.avi ${VIDMORA_CLIPS}/clip90.avi ${VIDMORA_CLIPS}/clip6.avi ${VIDMORA_CLIPS}/tags6.avi
         ${VIDMORA_CLIPS}/tagged6.mkv
         ${VIDMORA_CLIPS}/keys10.mp4 ${VIDMORA_CLIPS}/cut.mp4 ${VIDMORA_CLIPS}/clip43.avi ${VIDMORA_CLIPS}/clip169.avi
         ${VIDMORA_CLIPS}/clipportrait.avi ${VIDMORA_CLIPS}/tagged.flac ${VIDMORA_CLIPS}/tone.mp3
         ${VIDMORA_CLIPS}/cover.png ${VIDMORA_CLIPS}/cover.flac ${VIDMORA_CLIPS}/cover.mp3 ${VIDMORA_CLIPS}/cover.m4a ${VIDMORA_CLIPS}/cover.opus
         ${VIDMORA_CLIPS}/tracks.mkv ${VIDMORA_CLIPS}/subbed.avi
         ${VIDMORA_CLIPS}/subbed.srt ${VIDMORA_CLIPS}/accents-latin1.srt ${VIDMORA_CLIPS}/accents-utf8.srt
         ${VIDMORA_CLIPS}/chapters3.mkv
  COMMAND ${CMAKE_COMMAND} -E env FFMPEG=${VIDMORA_FFMPEG} ${VIDMORA_TEST_DATA}/make_clips.sh ${VIDMORA_CLIPS}
  DEPENDS ${VIDMORA_TEST_DATA}/make_clips.sh
  COMMENT "Making the test clips with ffmpeg"
  VERBATIM)
add_custom_target(vidmora_test_clips DEPENDS ${VIDMORA_CLIPS}/clip3.avi)

add_executable(player_surface_test
  ${CMAKE_CURRENT_LIST_DIR}/player_view_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/surface_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/real_mplayer_test.cpp
)
target_link_libraries(player_surface_test PRIVATE vidmora_player vidmora_gtk_test_main)
target_compile_definitions(player_surface_test PRIVATE VIDMORA_CLIPS="${VIDMORA_CLIPS}"
  VIDMORA_SOUND_CLIP="${VIDMORA_TEST_DATA}/media/audio5.ogg")
add_dependencies(player_surface_test vidmora_test_clips)
vidmora_warnings(player_surface_test)
# The tests that read the picture back run on a display of their own, where no other test's window can
# cover it.
set(VIDMORA_SURFACE_PIXEL_TESTS
  PlayerSurface.InDesignModeAnOrdinaryWidgetShowsThePlaceholder
  PlayerSurface.AtRunTimeTheControlPaintsNothingAndTheSurfaceSendsNoMessages)
set(VIDMORA_MPLAYER_PIXEL_TESTS
  RealMPlayer.PlaysTheClipInsideTheSurfaceToItsEnd
  RealMPlayer.PauseHoldsThePictureAndASeekWhilePausedStaysPaused
  RealMPlayer.ANewNativeWindowIsHandedToTheNextPlayer
  RealMPlayer.AFileWithoutPicturesShowsNothingOfThePictureBefore)
list(JOIN VIDMORA_SURFACE_PIXEL_TESTS ":" surface_pixel_filter)
list(JOIN VIDMORA_MPLAYER_PIXEL_TESTS ":" mplayer_pixel_filter)
vidmora_gtests(player_surface_test LABEL gtk FILTER "PlayerSurface.*-${surface_pixel_filter}" PROPERTIES TIMEOUT 60)
vidmora_gtests(player_surface_test LABEL mplayer FILTER "-PlayerSurface.*:${mplayer_pixel_filter}"
  PROPERTIES TIMEOUT 60)
vidmora_gtests_on_own_display(player_surface_test LABEL gtk TESTS ${VIDMORA_SURFACE_PIXEL_TESTS})
vidmora_gtests_on_own_display(player_surface_test LABEL mplayer TESTS ${VIDMORA_MPLAYER_PIXEL_TESTS})
