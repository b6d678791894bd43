# Test programs of the component and widget layer (the process tests live in process.cmake).

# --- Components: ownership, destruction order, loading and design states, string lists; the debug log;
# handlers connected to GObject signals. ---
# Makes no native widget, so it runs without a display.
add_executable(toolkit_component_test
  ${CMAKE_CURRENT_LIST_DIR}/component_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debug_log_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/signal_connect_test.cpp
)
target_link_libraries(toolkit_component_test PRIVATE vidmora_toolkit GTest::gtest_main)
vidmora_warnings(toolkit_component_test)
vidmora_gtests(toolkit_component_test LABEL unit)

# --- Widgets: real GTK widgets in real windows; run under scripts/with-xvfb.sh. ---
add_executable(toolkit_widgets_test
  ${CMAKE_CURRENT_LIST_DIR}/layout_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/messages_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_bar_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_bar_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/application_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/redraw_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shown_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hint_test.cpp
)
target_link_libraries(toolkit_widgets_test PRIVATE vidmora_toolkit vidmora_gtk_test_main)
vidmora_warnings(toolkit_widgets_test)
# Counting X requests and reading pixels back: on a display of their own.
vidmora_gtests(toolkit_widgets_test LABEL gtk
  FILTER "-Redraw.*:Layout.PanelDrawsARaisedOnePixelBevel:Canvas.PaintsOnTheRealWindowThroughTheMessageDrawableOrTheControlsOwnWindow"
  PROPERTIES TIMEOUT 120)
vidmora_gtests_on_own_display(toolkit_widgets_test LABEL gtk TESTS
  Redraw.SettingWhatIsAlreadyShownCostsNoXRequest
  Redraw.ANewTimeRedrawsOnlyItsLabel
  Redraw.APanelDrawnAgainInPartKeepsItsEdges
  Layout.PanelDrawsARaisedOnePixelBevel
  Canvas.PaintsOnTheRealWindowThroughTheMessageDrawableOrTheControlsOwnWindow)

# --- The popup menu: a menu takes the display's pointer and keyboard while it is open, so each test
# opens it on an X display of its own, with the recent files in a data folder of the build. ---
add_executable(toolkit_popup_menu_test ${CMAKE_CURRENT_LIST_DIR}/popup_menu_test.cpp)
target_link_libraries(toolkit_popup_menu_test PRIVATE vidmora_toolkit vidmora_gtk_test_main)
vidmora_warnings(toolkit_popup_menu_test)
vidmora_gtests_on_own_display(toolkit_popup_menu_test LABEL gtk TESTS
  PopupMenu.ItemsShowKeyStateAndSensitivityAndAChosenOneRunsOnceThenTheMenuGoes
  PopupMenu.DismissedByEscapeItRunsNothingAndGoes
  PopupMenu.RecentFilesOfferOnlyTheTypesAskedForAndHandOverTheChosenName)
set_tests_properties(PopupMenu.RecentFilesOfferOnlyTheTypesAskedForAndHandOverTheChosenName PROPERTIES
  ENVIRONMENT "XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/popup_menu_data")
