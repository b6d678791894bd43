# The main window with the real MPlayer, where what it shows depends on MPlayer's answers. Built on
# the fault tests' window harness.
if(NOT TARGET vidmora_faults_support)
  return()
endif()
add_executable(window_mplayer_test
  ${CMAKE_CURRENT_LIST_DIR}/window_mplayer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_failure_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_view_test.cpp
)
target_link_libraries(window_mplayer_test PRIVATE vidmora_faults_support vidmora_gtk_test_main)
# The tests that read back what the view shows run on displays of their own.
vidmora_gtests(window_mplayer_test LABEL mplayer FILTER "-PausedPicture.*:BlackBands.*:SoundOnlyView.*" PROPERTIES TIMEOUT 120)
vidmora_gtests_on_own_display(window_mplayer_test LABEL mplayer TESTS
  PausedPicture.IsDrawnAgainAtEveryNewSizeWithBlackBesideIt
  BlackBands.AreBlackAfterEveryChangeOfTheView
  SoundOnlyView.ShowsItsTagsOrItsNameAndNothingOfThePictureBefore
  SoundOnlyView.ShowsTheCoverAboveTheTagsAndKeepsItThere)
