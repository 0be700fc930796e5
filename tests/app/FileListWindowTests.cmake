# The file list in the real window, with the shipped samples beside it.
add_executable(filelist_window_tests
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileListWindowTest.cpp)
target_include_directories(filelist_window_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(filelist_window_tests
  PRIVATE gt_app gt_test_support Qt6::Test GTest::gtest glyphtrawl_warnings)
target_compile_definitions(filelist_window_tests PRIVATE
  GLYPHTRAWL_PROGRAM_DIR="${GLYPHTRAWL_PROGRAM_DIR}")
if(TARGET glyphtrawl_samples)
  add_dependencies(filelist_window_tests glyphtrawl_samples)
endif()
gtest_discover_tests(filelist_window_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 60)
