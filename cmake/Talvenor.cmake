# Helpers shared by the folders: every library globs its own sources, so adding a file
# never needs an edit to a CMakeLists.txt.
function(talvenor_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
endfunction()

# One test executable per folder under tests/ (tests/engine -> test_engine).
function(talvenor_test_folder dir)
  get_filename_component(leaf "${dir}" NAME)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  set(target test_${leaf})
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    TALVENOR_CONTENT_DIR="${TALVENOR_CONTENT_DIR}"
    TALVENOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TALVENOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${leaf})
endfunction()
