# The browser build (emcmake): the same engine and game, the SDL back end over Emscripten's SDL
# video and audio, the SQLite store on a persistent file system, and platform/web (the page's
# frame loop and what only a browser has). The libraries come from tools/web/build-deps.sh; the
# page's data package (content, pictures, effects, font) is packed by tools/web/build.sh, which
# drives this build: emcmake cmake -S . -B build/web-build -DTALVENOR_WEB_DEPS=<prefix>
set(TALVENOR_WEB_DEPS "" CACHE PATH "Prefix of the web libraries (tools/web/build-deps.sh)")
if(NOT TALVENOR_WEB_DEPS OR NOT EXISTS "${TALVENOR_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "TALVENOR_WEB_DEPS must name the prefix built by tools/web/build-deps.sh")
endif()

math(EXPR TALVENOR_VERSION_NUMBER "${PROJECT_VERSION_MAJOR}*100 + ${PROJECT_VERSION_MINOR}*10 + ${PROJECT_VERSION_PATCH}")
set(TALVENOR_CONTENT_DIR "/content")
include(cmake/Talvenor.cmake)

set(deps ${TALVENOR_WEB_DEPS})
# The system's header-only libraries and the cross-built ones, as the targets the native build
# finds through CMake's packages.
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${deps}/include)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${deps}/include)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(web::sdl INTERFACE IMPORTED)
target_include_directories(web::sdl INTERFACE ${deps}/include/SDL2 ${deps}/include)
target_link_libraries(web::sdl INTERFACE ${deps}/lib/libSDL2_ttf.a ${deps}/lib/libharfbuzz.a
  ${deps}/lib/libfreetype.a
  ${deps}/lib/libSDL2_image.a ${deps}/lib/libSDL2_mixer.a ${deps}/lib/libSDL2.a)
add_library(web::sqlite INTERFACE IMPORTED)
target_include_directories(web::sqlite INTERFACE ${deps}/include)
target_link_libraries(web::sqlite INTERFACE ${deps}/lib/libsqlite3.a ${deps}/lib/libsodium.a)

include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/tools/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# No threads in the page (they would need cross-origin isolation): the code that would start
# one does the work in line instead.
add_compile_definitions(TALVENOR_NO_THREADS=1)

add_subdirectory(engine)
add_subdirectory(game)

# The headers nearly every file of the engine and the game includes are compiled once (fmt is
# header-only here, so each file would compile its implementation): the web build runs in the
# test command on small machines.
foreach(t talvenor_engine talvenor_game)
  target_precompile_headers(${t} PRIVATE <string> <vector> <memory> <functional> <optional>
    <fmt/format.h> <nlohmann/json.hpp>)
endforeach()

talvenor_library(talvenor_platform_sdl ${CMAKE_SOURCE_DIR}/platform/sdl)
talvenor_expose(talvenor_platform_sdl PUBLIC platform/sdl)
target_link_libraries(talvenor_platform_sdl PUBLIC talvenor_engine web::sdl)

talvenor_library(talvenor_platform_store ${CMAKE_SOURCE_DIR}/platform/store)
talvenor_expose(talvenor_platform_store PUBLIC platform/store)
target_link_libraries(talvenor_platform_store PUBLIC talvenor_engine web::sqlite)

talvenor_library(talvenor_platform_web ${CMAKE_SOURCE_DIR}/platform/web)
talvenor_expose(talvenor_platform_web PUBLIC platform/web)
target_link_libraries(talvenor_platform_web PUBLIC talvenor_platform_sdl talvenor_platform_store)

# The page's program, twice: talvenor-web is what players get; talvenor-web-test adds the small
# state hooks the browser tests read (the game's state, where a named button is).
function(talvenor_web_page target hooks)
  add_executable(${target} ${CMAKE_SOURCE_DIR}/app/talvenor-web/main.cpp)
  talvenor_expose(${target} PRIVATE app)
  target_link_libraries(${target} PRIVATE talvenor_game talvenor_platform_web)
  target_compile_definitions(${target} PRIVATE TALVENOR_WEB_TEST_HOOKS=${hooks})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${target} SUFFIX .js)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,stringToUTF8,lengthBytesUTF8]
    -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
    -sENVIRONMENT=web
    --js-library ${CMAKE_SOURCE_DIR}/platform/web/talvenor_web.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/platform/web/talvenor_web.js)
endfunction()
talvenor_web_page(talvenor-web 0)
talvenor_web_page(talvenor-web-test 1)
