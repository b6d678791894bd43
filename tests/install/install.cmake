# The installed program: the files the desktop reads, checked by its own validators.
find_program(VIDMORA_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(VIDMORA_APPSTREAMCLI appstreamcli REQUIRED)
find_program(VIDMORA_MAN man REQUIRED)
add_test(NAME install.installed_files
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/installed_files_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install.installed_files PROPERTIES LABELS "unit" TIMEOUT 120)

# The Debian package of `make package`.
find_program(VIDMORA_LINTIAN lintian REQUIRED)
find_program(VIDMORA_DPKG_SHLIBDEPS dpkg-shlibdeps REQUIRED)
add_test(NAME install.debian_package COMMAND ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install.debian_package PROPERTIES LABELS "unit" TIMEOUT 240)

# The player library installed into a temporary prefix, the embedding example built against it
# and run on a clip with the real MPlayer.
add_test(NAME install.embed_example
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/embed_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${VIDMORA_CLIPS}/clip3.avi)
set_tests_properties(install.embed_example PROPERTIES LABELS "mplayer" TIMEOUT 240)

# The installed program run from its prefix, driven like the end-to-end test.
set(VIDMORA_INSTALLED_PREFIX ${CMAKE_CURRENT_BINARY_DIR}/installed-prefix)
add_executable(installed_program_test ${CMAKE_CURRENT_LIST_DIR}/installed_program_test.cpp)
target_link_libraries(installed_program_test PRIVATE vidmora_e2e_harness)
target_compile_definitions(installed_program_test PRIVATE
  VIDMORA_PROGRAM="${VIDMORA_INSTALLED_PREFIX}/bin/vidmora"
  INSTALL_PREFIX="${VIDMORA_INSTALLED_PREFIX}"
  BUILD_DIR="${CMAKE_BINARY_DIR}"
  CMAKE_COMMAND="${CMAKE_COMMAND}"
  VIDMORA_E2E_CLIP="${VIDMORA_CLIPS}/clip3.avi")
add_dependencies(installed_program_test vidmora vidmora_icons vidmora_package_docs vidmora_test_clips)
vidmora_warnings(installed_program_test)
# Serial for the reasons of the end-to-end test: one pointer, one keyboard.
vidmora_gtests(installed_program_test LABEL e2e PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)

# The desktop entry's media types against the open dialog's extensions.
add_executable(desktop_entry_test ${CMAKE_CURRENT_LIST_DIR}/desktop_entry_test.cpp)
target_link_libraries(desktop_entry_test PRIVATE vidmora_window_fixture vidmora_gtk_test_main)
target_compile_definitions(desktop_entry_test PRIVATE
  DESKTOP_ENTRY="${CMAKE_SOURCE_DIR}/data/org.quillmarsh.Vidmora.desktop")
vidmora_warnings(desktop_entry_test)
vidmora_gtests(desktop_entry_test LABEL gtk PROPERTIES TIMEOUT 60)

# The program built as `make run` builds it, where no package or tool of the tests can be found, then
# run on a clip. On a display of its own: it shares no window or pointer with the other tests, and
# runs beside them through its build of the program (hence the long limit).
set(VIDMORA_RUN_BUILD_DIR ${CMAKE_CURRENT_BINARY_DIR}/run-build)
add_executable(run_build_test ${CMAKE_CURRENT_LIST_DIR}/run_build_test.cpp)
target_link_libraries(run_build_test PRIVATE vidmora_e2e_harness)
target_compile_definitions(run_build_test PRIVATE
  VIDMORA_PROGRAM="${VIDMORA_RUN_BUILD_DIR}/program/vidmora"
  RUN_BUILD_DIR="${VIDMORA_RUN_BUILD_DIR}"
  RUN_BUILD_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/run_build.sh"
  SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  VIDMORA_E2E_CLIP="${VIDMORA_CLIPS}/clip3.avi")
add_dependencies(run_build_test vidmora_test_clips)
vidmora_warnings(run_build_test)
vidmora_gtests_on_own_display(run_build_test LABEL e2e TESTS RunBuild.BuildsWithoutAnyTestPackageAndPlaysAClip)
set_tests_properties(RunBuild.BuildsWithoutAnyTestPackageAndPlaysAClip PROPERTIES TIMEOUT 1800)
