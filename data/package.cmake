# `make package`: a Debian package of the program (CPack), with the libraries' packages found by
# dpkg-shlibdeps and MPlayer, which the program runs.
set(VIDMORA_MAINTAINER "Quillmarsh <vidmora@quillmarsh.org>" CACHE STRING "Maintainer named in the package")

# What Debian asks of every package's documentation folder.
set(VIDMORA_DOC_OUT ${CMAKE_BINARY_DIR}/data/doc)
# The release date of the metainfo, in the changelog's form.
set(VIDMORA_CHANGELOG_DATE "Tue, 15 Dec 2026 00:00:00 +0000")
file(WRITE ${VIDMORA_DOC_OUT}/changelog
     "vidmora (${PROJECT_VERSION}) unstable; urgency=medium\n\n  * Release ${PROJECT_VERSION}.\n\n"
     " -- ${VIDMORA_MAINTAINER}  ${VIDMORA_CHANGELOG_DATE}\n")
file(WRITE ${VIDMORA_DOC_OUT}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: vidmora\n\nFiles: *\nCopyright: Quillmarsh\nLicense: ${VIDMORA_LICENSE}\n"
     " All rights reserved by the authors.\n")
add_custom_command(OUTPUT ${VIDMORA_DOC_OUT}/changelog.gz
  COMMAND gzip -9nc ${VIDMORA_DOC_OUT}/changelog > ${VIDMORA_DOC_OUT}/changelog.gz
  DEPENDS ${VIDMORA_DOC_OUT}/changelog)
add_custom_command(OUTPUT ${VIDMORA_DATA_OUT}/vidmora.1.gz
  COMMAND gzip -9nc ${VIDMORA_DATA_OUT}/vidmora.1 > ${VIDMORA_DATA_OUT}/vidmora.1.gz
  DEPENDS ${VIDMORA_DATA_OUT}/vidmora.1)
add_custom_target(vidmora_package_docs ALL DEPENDS ${VIDMORA_DOC_OUT}/changelog.gz ${VIDMORA_DATA_OUT}/vidmora.1.gz)
install(FILES ${VIDMORA_DOC_OUT}/changelog.gz ${VIDMORA_DOC_OUT}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vidmora COMPONENT vidmora)

# The targets are built before packaging (make package, the tests): CPack only installs them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vidmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VIDMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small media player built on MPlayer")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vidmora plays video and audio files in one small GTK window. It decodes
nothing itself: it runs MPlayer in slave mode and lets it draw into the
window, and remembers where each file was left.")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "mplayer")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};vidmora;/")
include(CPack)
