# The browser build, made by scripts/build-web with Emscripten: the engine, the game and the
# front end from the same sources, over the HTML5 API, WebGL 2, OpenAL (Web Audio) and IDBFS.
# Left out: the SDL front end (app/sdl/, but for its letterbox arithmetic), libpng, SDL_ttf and
# the store platform's libcurl client (the offline store stands in). Header-only libraries and
# pugixml's source are staged in SQUAD_WEB_DEPS.
set(SQUAD_WEB_DEPS "" CACHE PATH "Folder with include/ and pugixml/ for the web build")
set(SQUAD_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page and its files go")
set(SQUAD_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
    "The CJK font packed with the content")
if(NOT EXISTS "${SQUAD_WEB_DEPS}/pugixml/pugixml.cpp")
    message(FATAL_ERROR "SQUAD_WEB_DEPS (${SQUAD_WEB_DEPS}) has no pugixml source; run scripts/build-web")
endif()

file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.cpp
    ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(FILTER web_sources EXCLUDE REGEX
    "/app/sdl/|/curl/|/app/main\\.cpp$|/app/render/Png\\.cpp$|/app/render/TtfTextRasterizer\\.cpp$")
list(APPEND web_sources ${CMAKE_SOURCE_DIR}/app/sdl/Letterbox.cpp
    ${SQUAD_WEB_DEPS}/pugixml/pugixml.cpp)

add_executable(squadrun ${web_sources})
# app/web/compat stands in for standard headers that this Emscripten lacks.
target_include_directories(squadrun PRIVATE ${CMAKE_SOURCE_DIR} ${SQUAD_WEB_DEPS}/include)
target_include_directories(squadrun SYSTEM BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/app/web/compat)
target_compile_definitions(squadrun PRIVATE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
    FMT_HEADER_ONLY)
# The content is packed at /content, which the source tree's root stands for.
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/core/SourceTree.cpp PROPERTIES
    COMPILE_DEFINITIONS SQUAD_SOURCE_DIR="/")
target_compile_options(squadrun PRIVATE -Wall -Wextra -fexceptions -Wno-deprecated-experimental-coroutine)
set(page ${CMAKE_SOURCE_DIR}/app/web/page)
target_link_options(squadrun PRIVATE
    -fexceptions
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -lopenal -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
    -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_squadrun_report,_squadrun_back
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    "SHELL:--pre-js ${page}/storage.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${SQUAD_WEB_FONT}@/fonts/wqy-microhei.ttc")
set_property(TARGET squadrun APPEND PROPERTY LINK_DEPENDS ${page}/storage.js)
set_target_properties(squadrun PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SQUAD_WEB_OUT})
add_custom_command(TARGET squadrun POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page}/index.html ${SQUAD_WEB_OUT}/index.html)
