# What the desktop needs to find and show the program: the desktop entry, the icon (SVG, and PNG
# sizes made from it), the AppStream metainfo and the manual page, with their install rules.
include(GNUInstallDirs)

set(VIDMORA_APP_ID org.quillmarsh.Vidmora)
set(VIDMORA_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence expression of the program")
set(VIDMORA_HOMEPAGE "https://vidmora.quillmarsh.org/" CACHE STRING "Home page named in the metainfo")
set(VIDMORA_SCREENSHOT_URL "${VIDMORA_HOMEPAGE}screenshot-playing.png" CACHE STRING
    "Where software centres fetch the screenshot (docs/screenshot-playing.png published)")
set(VIDMORA_RELEASE_DATE "2026-12-15")

set(VIDMORA_DATA_OUT ${CMAKE_BINARY_DIR}/data)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${VIDMORA_APP_ID}.metainfo.xml.in
               ${VIDMORA_DATA_OUT}/${VIDMORA_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vidmora.1.in ${VIDMORA_DATA_OUT}/vidmora.1 @ONLY)

install(TARGETS vidmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VIDMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VIDMORA_DATA_OUT}/${VIDMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VIDMORA_DATA_OUT}/vidmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vidmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${VIDMORA_APP_ID}.svg)

# The PNG sizes of the hicolor theme, rendered from the SVG when the program is built.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(VIDMORA_ICON_SIZES 16 24 32 48 64 128 256)
set(VIDMORA_ICON_PNGS)
foreach(size IN LISTS VIDMORA_ICON_SIZES)
  set(png ${VIDMORA_DATA_OUT}/icons/${size}/${VIDMORA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VIDMORA_DATA_OUT}/icons/${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${CMAKE_CURRENT_LIST_DIR}/vidmora.svg
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/vidmora.svg
    COMMENT "Icon ${size}x${size}")
  list(APPEND VIDMORA_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(vidmora_icons ALL DEPENDS ${VIDMORA_ICON_PNGS})
include(${CMAKE_SOURCE_DIR}/data/package.cmake)
