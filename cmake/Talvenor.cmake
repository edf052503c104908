# Helpers shared by the folders: every library globs its own sources, so adding a file
# never needs an edit to a CMakeLists.txt.
function(talvenor_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
endfunction()

# A target sees only the include folders it is given: each layer exposes its own folder, under
# the path it is included by ("engine/Node.h"), through a folder of links in the build tree, so
# a file in game/ cannot reach a header in platform/ and the source root is on no include path.
#   talvenor_expose(<target> PUBLIC|PRIVATE <folder relative to the source root>...)
function(talvenor_expose target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(rel ${ARGN})
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${rel})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${rel} ${root}/${rel} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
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
  # Test folders share helpers (tests/gods/...), so a test sees the whole test tree.
  talvenor_expose(${target} PRIVATE tests)
  target_compile_definitions(${target} PRIVATE
    TALVENOR_CONTENT_DIR="${TALVENOR_CONTENT_DIR}"
    TALVENOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TALVENOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${leaf})
endfunction()
