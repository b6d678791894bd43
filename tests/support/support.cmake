# Shared test helpers.
# vidmora_test_base needs GLib only, so that tests without an X display can use it: waiting on the main
# loop, temporary folders, a decimal-comma locale (and, header-only, reading files, looking at processes,
# catching the debug log).
add_library(vidmora_test_base STATIC
  ${CMAKE_CURRENT_LIST_DIR}/wait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp
  ${CMAKE_CURRENT_LIST_DIR}/comma_locale.cpp
)
target_include_directories(vidmora_test_base PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vidmora_test_base PUBLIC PkgConfig::GLIB2 GTest::gtest)
vidmora_warnings(vidmora_test_base)

# vidmora_test_support adds reading pixels back from X; vidmora_gtk_test_main is an entry point that
# connects to the display.
add_library(vidmora_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/gtk_test_support.cpp)
find_package(X11 REQUIRED)
target_link_libraries(vidmora_test_support PUBLIC vidmora_test_base PkgConfig::GTK2 X11::X11 GTest::gtest)
vidmora_warnings(vidmora_test_support)

add_library(vidmora_gtk_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/gtk_test_main.cpp)
target_link_libraries(vidmora_gtk_test_main PUBLIC vidmora_test_support PkgConfig::GTK2 GTest::gtest)
vidmora_warnings(vidmora_gtk_test_main)

# The pixel read-back helpers themselves, on an X display of their own.
add_executable(test_support_test ${CMAKE_CURRENT_LIST_DIR}/pixel_read_back_test.cpp)
target_link_libraries(test_support_test PRIVATE vidmora_gtk_test_main)
vidmora_warnings(test_support_test)
vidmora_gtests_on_own_display(test_support_test LABEL gtk TESTS
  PixelReadBack.AWindowIsReadAsItIsShownAndACoveredOneFailsTheTestSayingSo)

# A session bus of the test's own (dbus-daemon), calls and signals seen from a connection to it, and the
# session's idle-inhibiting services faked on it.
find_program(VIDMORA_DBUS_DAEMON dbus-daemon REQUIRED)
pkg_check_modules(GIO2 REQUIRED IMPORTED_TARGET gio-2.0)
add_library(vidmora_test_bus STATIC ${CMAKE_CURRENT_LIST_DIR}/private_bus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_session_inhibit.cpp)
target_link_libraries(vidmora_test_bus PUBLIC vidmora_test_base PkgConfig::GIO2)
target_compile_definitions(vidmora_test_bus PUBLIC VIDMORA_DBUS_DAEMON="${VIDMORA_DBUS_DAEMON}")
vidmora_warnings(vidmora_test_bus)
