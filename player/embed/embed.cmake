# The player view for other programs: one static library holding the facade and everything under it
# (protocol, child process, toolkit, player control), installed with the facade's header only, a CMake
# package (find_package(VidmoraPlayer)) and a pkg-config file (vidmora-player).
# Static: an embedding program carries its own copy, so no shared-library soname or ABI is promised.
include(CMakePackageConfigHelpers)

add_library(vidmora_embed STATIC
  ${CMAKE_CURRENT_LIST_DIR}/player_widget.cpp
  $<TARGET_OBJECTS:vidmora_protocol>
  $<TARGET_OBJECTS:vidmora_process>
  $<TARGET_OBJECTS:vidmora_toolkit>
  $<TARGET_OBJECTS:vidmora_player>
)
set_target_properties(vidmora_embed PROPERTIES OUTPUT_NAME vidmora-player EXPORT_NAME player)
target_include_directories(vidmora_embed
  PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/include> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
  PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(vidmora_embed PUBLIC PkgConfig::GTK2)
vidmora_warnings(vidmora_embed)
add_library(vidmora::player ALIAS vidmora_embed)

set(VIDMORA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VidmoraPlayer)
install(TARGETS vidmora_embed EXPORT VidmoraPlayerTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT development)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/include/vidmora/player_widget.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vidmora COMPONENT development)
install(EXPORT VidmoraPlayerTargets NAMESPACE vidmora:: DESTINATION ${VIDMORA_CMAKE_DIR} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VidmoraPlayerConfig.cmake.in
  ${CMAKE_BINARY_DIR}/embed/VidmoraPlayerConfig.cmake INSTALL_DESTINATION ${VIDMORA_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/embed/VidmoraPlayerConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/embed/VidmoraPlayerConfig.cmake ${CMAKE_BINARY_DIR}/embed/VidmoraPlayerConfigVersion.cmake
        DESTINATION ${VIDMORA_CMAKE_DIR} COMPONENT development)
file(RELATIVE_PATH VIDMORA_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vidmora-player.pc.in ${CMAKE_BINARY_DIR}/embed/vidmora-player.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/embed/vidmora-player.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)
