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
