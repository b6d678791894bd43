# Shared test helpers: waiting on the main loop, reading pixels back from X, temporary folders,
# and an entry point that connects to the display.
add_library(vidmora_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/gtk_test_support.cpp)
target_include_directories(vidmora_test_support PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vidmora_test_support PUBLIC PkgConfig::GTK2 GTest::gtest)

add_library(vidmora_gtk_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/gtk_test_main.cpp)
target_link_libraries(vidmora_gtk_test_main PUBLIC vidmora_test_support PkgConfig::GTK2 GTest::gtest)
