# The browser build (the "web" preset): the same game compiled to WebAssembly with Debian's
# emscripten, linked against the C libraries scripts/build-web-deps.sh builds from Debian's source
# packages. Builds build/web/index.html with its .js, .wasm and the game's data packed beside it.
#
# The toolchain's ports are never used: its cache is frozen (EM_FROZEN_CACHE), so asking for one
# fails instead of downloading code, and SDL's built-in JavaScript stand-ins are switched off.

execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/build-web-deps.sh
                OUTPUT_VARIABLE WEB_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE deps_result)
if(NOT deps_result EQUAL 0)
  message(FATAL_ERROR "scripts/build-web-deps.sh failed (${deps_result})")
endif()
string(REGEX REPLACE ".*\n" "" WEB_DEPS "${WEB_DEPS}")
message(STATUS "web libraries: ${WEB_DEPS}")

set(web_libs SDL2_ttf harfbuzz freetype SDL2 sqlite3 pugixml fribidi turbojpeg png z vorbis ogg samplerate)
set(web_lib_files)
foreach(l IN LISTS web_libs)
  list(APPEND web_lib_files ${WEB_DEPS}/lib/lib${l}.a)
endforeach()

# Exceptions are caught (the settings readers use them); memory grows as a level needs it.
set(web_compile -fexceptions)
# What the window's program does that a page cannot (start another program for a link, fork the
# balance study's players) is linked but never reached here: the page opens links in a tab.
set(web_link -fexceptions -sUSE_SDL=0 -sUSE_SDL_TTF=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sTOTAL_STACK=4194304 -sFETCH=1 -lopenal -sERROR_ON_UNDEFINED_SYMBOLS=0 -Wno-undefined)
add_compile_options(${web_compile})
add_compile_definitions(FMT_HEADER_ONLY=1 GLM_FORCE_SILENT_WARNINGS TARNHOLLOW_VERSION="${PROJECT_VERSION}")
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-compat ${WEB_DEPS}/include ${WEB_DEPS}/include/SDL2
                    ${WEB_DEPS}/include/fribidi ${WEB_DEPS}/include/harfbuzz)
include_directories(${CMAKE_SOURCE_DIR})
# The glTF reader is header-only here, from Debian's headers (its JSON and image readers too),
# compiled once into the browser build (platform/backends/web/tiny_gltf_reader.cpp).
set(debian_include ${CMAKE_BINARY_DIR}/debian-include)
file(MAKE_DIRECTORY ${debian_include})
file(COPY /usr/include/tiny_gltf.h /usr/include/nlohmann /usr/include/stb/stb_image.h
     /usr/include/stb/stb_image_write.h DESTINATION ${debian_include})
# OpenAL: the toolchain's own (over Web Audio), declared by Debian's headers as the window's is (the
# standard calls are the same; the mixer asks at run time which extensions the device has).
file(COPY /usr/include/AL/al.h /usr/include/AL/alc.h /usr/include/AL/alext.h /usr/include/AL/efx.h
     /usr/include/AL/efx-presets.h DESTINATION ${debian_include}/AL)
include_directories(BEFORE SYSTEM ${debian_include})

function(th_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The engine layer, with the browser's own web requests and clip decoding in place of libcurl's
# and the sound-file library's.
th_sources(PLATFORM_SOURCES platform)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/platform/backends/(desktop|web)/")
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/platform/web/web_client\\.cpp$|/platform/audio/clip_loader\\.cpp$")
file(GLOB DESKTOP_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/platform/backends/desktop/*.cpp")
# The window's SVG icons need librsvg and cairo, not among the page's libraries: the page draws
# the icons' PNGs made beforehand (platform/backends/web/svg_icons_png.cpp).
list(FILTER DESKTOP_SOURCES EXCLUDE REGEX "/svg_icons_rsvg\\.cpp$")
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/platform/backends/web/*.cpp")
add_library(th_platform STATIC ${PLATFORM_SOURCES} ${DESKTOP_SOURCES} ${WEB_SOURCES})

th_sources(GAME_SOURCES level menus economy ads audio localisation ui scenes)
add_library(th_game STATIC ${GAME_SOURCES})
target_link_libraries(th_game PUBLIC th_platform)

th_sources(APP_SOURCES app)
list(FILTER APP_SOURCES EXCLUDE REGEX "/app/(web_)?main\\.cpp$")
# The script driver's patterns (PCRE2) are for headless scripts, which a page never runs.
list(FILTER APP_SOURCES EXCLUDE REGEX "/app/script_pattern\\.cpp$")
add_library(th_app STATIC ${APP_SOURCES})
target_link_libraries(th_app PUBLIC th_game)

add_executable(tarnhollow app/web_main.cpp)
target_link_libraries(tarnhollow PRIVATE th_app ${web_lib_files})
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(shell ${CMAKE_SOURCE_DIR}/platform/backends/web/shell.html)
target_link_options(tarnhollow PRIVATE
  ${web_link} -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js -sMINIFY_HTML=0
  -sEXPORTED_FUNCTIONS=_main,_web_pref_int,_web_storage_ready,_web_frame_stats
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap -sENVIRONMENT=web
  --shell-file ${shell}
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/game/data"
  "SHELL:--preload-file ${font}@${font}"
  "SHELL:--exclude-file *.sh" "SHELL:--exclude-file README.md")
set_target_properties(tarnhollow PROPERTIES SUFFIX ".html" OUTPUT_NAME index
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                      LINK_DEPENDS "${shell};${CMAKE_SOURCE_DIR}/platform/backends/web/page.js")
target_link_options(tarnhollow PRIVATE --pre-js ${CMAKE_SOURCE_DIR}/platform/backends/web/page.js)

# The same program as the window's for node (the headless runs only), to compare how fast the
# engine simulates a level in the browser's engine with the native build (bench/web_bench.mjs).
add_executable(tarnhollow_node app/main.cpp)
target_link_libraries(tarnhollow_node PRIVATE th_app ${web_lib_files})
target_link_options(tarnhollow_node PRIVATE
  ${web_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set_target_properties(tarnhollow_node PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The page in Debian's Chromium, in a phone's viewport (tests/browser/).
enable_testing()
add_test(NAME browser.setup COMMAND npm ci --no-audit --no-fund --prefix ${CMAKE_SOURCE_DIR}/tests/browser)
set_tests_properties(browser.setup PROPERTIES FIXTURES_SETUP browser TIMEOUT 120)
add_test(NAME browser.phone COMMAND node ${CMAKE_SOURCE_DIR}/tests/browser/phone_test.mjs ${CMAKE_BINARY_DIR})
set_tests_properties(browser.phone PROPERTIES FIXTURES_REQUIRED browser TIMEOUT 280)
