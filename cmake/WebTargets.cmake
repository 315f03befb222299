# The web game: the same libraries as the desktop game, with the browser's back ends.
# Detour linked in is the desktop's; the web has its own navigation back end.
set(WEB_NATIVE_ONLY "/platform/navigation/(DetourNavBackend|NavMeshTiles|NavTileRasterizer|Lz4TileCompressor|NavPolyFlagsProcess)\\.cpp$")
curbside_library(curbside_platform platform EXCLUDE "/platform/(desktop|web)/|${WEB_NATIVE_ONLY}"
  DEPS glm::glm nlohmann_json::nlohmann_json fmt::fmt)
# The navigation of this build, which NavWorld makes.
target_sources(curbside_platform PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web/WebNavBackend.cpp)
curbside_library(curbside_framework framework DEPS curbside_platform)
curbside_library(curbside_game "(board|transport|flow|presentation|device)" DEPS curbside_framework curbside_rules)

# The window, renderer, interface and sound of the desktop build, on SDL2 for the web, WebGL 2
# and OpenAL on Web Audio; screenshots and controller rumble stay on the desktop.
curbside_library(curbside_desktop platform/desktop
  EXCLUDE "/(PngWriter|ReadFramebuffer|SdlRumbleHaptics|FramePacer)\\.cpp$"
  DEPS curbside_platform web_sdl2 web_imgui)
curbside_library(curbside_web platform/web EXCLUDE "/WebNavBackend\\.cpp$" DEPS curbside_platform)

curbside_library(curbside_app app EXCLUDE "/app/(main|WindowedApp|WindowedScriptTargets)\\.cpp$|/app/web/"
  DEPS curbside_game curbside_desktop curbside_web CLI11::CLI11)
# The designer's tools the level editor runs, by name: the checks, the summary of plays and the
# band's verdict, the plays and the solver on the rules model (not simulate's processes, reports
# or plays of the scene).
set(EDITOR_DESIGNER_SOURCES CheckFinding CurveBands LevelChecker LevelSelection LevelStats PlayResult EditorChecker
  ModelBotPlay)
list(TRANSFORM EDITOR_DESIGNER_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/designer/)
list(TRANSFORM EDITOR_DESIGNER_SOURCES APPEND .cpp)
add_library(curbside_editor_designer STATIC ${EDITOR_DESIGNER_SOURCES})
target_link_libraries(curbside_editor_designer PUBLIC curbside_app curbside_search)
curbside_unity_build(curbside_editor_designer)
curbside_shared_pch(curbside_editor_designer CURBSIDE_LIBRARY_PCH ${CMAKE_SOURCE_DIR}/cmake/CommonHeaders.h)
add_executable(curbside app/web/main.cpp app/web/WebApp.cpp)
target_link_libraries(curbside PRIVATE curbside_app)
set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/web)
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# The interface font cut down to the characters the game's texts use (Latin-1, dashes, quotes,
# arrows): 20 KiB instead of 700. It keeps its desktop path in the page's file system.
find_program(DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(WEB_FONT_SUBSET ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf)
add_custom_command(OUTPUT ${WEB_FONT_SUBSET}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
  COMMAND ${DEBIAN_PYTHON} -m fontTools.subset ${WEB_FONT} --unicodes=U+0020-007E,U+00A0-00FF,U+2010-2027,U+2190-2193
          --no-hinting --output-file=${WEB_FONT_SUBSET}
  DEPENDS ${WEB_FONT} VERBATIM)
add_custom_target(web_font DEPENDS ${WEB_FONT_SUBSET})
add_dependencies(curbside web_font)
set_target_properties(curbside PROPERTIES SUFFIX ".js")
target_link_options(curbside PRIVATE
  -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMODULARIZE=0
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap -lopenal -lidbfs.js
"SHELL:--preload-file ${CMAKE_SOURCE_DIR}/levels@/levels"
  "SHELL:--preload-file ${WEB_FONT_SUBSET}@${WEB_FONT}"
  "SHELL:--pre-js ${WEB_PAGE_DIR}/page-hook.js")
# index.html and nav.mjs are copied after linking (below), so a change to them links again.
set_property(TARGET curbside APPEND PROPERTY LINK_DEPENDS ${WEB_PAGE_DIR}/page-hook.js ${WEB_FONT_SUBSET}
  ${WEB_PAGE_DIR}/index.html ${WEB_PAGE_DIR}/nav.mjs ${WEB_PAGE_DIR}/manifest.webmanifest)
# The page: index.html and the navigation module next to curbside.js, and the parts of
# recast-navigation the page imports (index.html maps their names).
set(WEB_RECAST ${CURBSIDE_WEB_DEPS}/npm/node_modules/@recast-navigation)
set(WEB_OUT $<TARGET_FILE_DIR:curbside>)
add_custom_command(TARGET curbside POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_PAGE_DIR}/index.html ${WEB_PAGE_DIR}/nav.mjs
          ${WEB_PAGE_DIR}/manifest.webmanifest ${WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_OUT}/recast
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_RECAST}/core/dist/index.mjs ${WEB_OUT}/recast/core.mjs
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_RECAST}/generators/dist/index.mjs ${WEB_OUT}/recast/generators.mjs
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_RECAST}/wasm/dist/recast-navigation.wasm.js
          ${WEB_RECAST}/wasm/dist/recast-navigation.wasm.wasm ${WEB_OUT}/recast
  VERBATIM)

# The level editor (web/editor.html): the game's level checks in a module of its own, for the
# page and its workers, with the game's data.
add_executable(curbside_editor app/web/EditorMain.cpp)
target_link_libraries(curbside_editor PRIVATE curbside_editor_designer)
set_target_properties(curbside_editor PROPERTIES OUTPUT_NAME editor-core SUFFIX ".mjs")
target_link_options(curbside_editor PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0 -sMODULARIZE=1 -sEXPORT_ES6=1
  -sEXPORT_NAME=createEditorModule -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/levels@/levels")
# The editor's plays: the rules model alone, for its Web Workers (web/editor-worker.mjs).
add_executable(curbside_editor_rules app/web/EditorRulesMain.cpp)
target_link_libraries(curbside_editor_rules PRIVATE curbside_editor_designer)
set_target_properties(curbside_editor_rules PROPERTIES OUTPUT_NAME editor-rules SUFFIX ".mjs")
target_link_options(curbside_editor_rules PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=worker -sEXIT_RUNTIME=0 -sMODULARIZE=1 -sEXPORT_ES6=1
  -sEXPORT_NAME=createEditorRules -sEXPORTED_RUNTIME_METHODS=ccall,cwrap)
add_dependencies(curbside_editor curbside_editor_rules)
set(WEB_EDITOR_FILES ${WEB_PAGE_DIR}/editor.html ${WEB_PAGE_DIR}/editor.mjs ${WEB_PAGE_DIR}/editor-level.mjs
  ${WEB_PAGE_DIR}/editor-board.mjs ${WEB_PAGE_DIR}/editor-worker.mjs ${WEB_PAGE_DIR}/editor-stats.mjs)
set_property(TARGET curbside_editor APPEND PROPERTY LINK_DEPENDS ${WEB_EDITOR_FILES})
add_custom_command(TARGET curbside_editor POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_EDITOR_FILES} $<TARGET_FILE_DIR:curbside_editor>
  VERBATIM)
# The home-screen icons, drawn from the game's own colours.
find_program(NODE node REQUIRED)
set(WEB_ICONS_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${WEB_ICONS_DIR}/icon-512.png
  COMMAND ${NODE} ${WEB_PAGE_DIR}/icons.mjs ${CMAKE_SOURCE_DIR}/levels/scene.json ${WEB_ICONS_DIR}
  DEPENDS ${WEB_PAGE_DIR}/icons.mjs ${CMAKE_SOURCE_DIR}/levels/scene.json VERBATIM)
# web_page: the whole page, stamped. After every build it writes the build's manifest
# (build.json: the files of web/page-files.txt with their hashes), the service worker with that
# manifest in it, and the brotli copies the local server sends. A page that adds files to the
# build (an editor beside the game) lists them in web/page-files.txt and makes web_page depend on
# its target: add_dependencies(web_page TARGET).
add_custom_target(web_page ALL
  COMMAND ${NODE} ${WEB_PAGE_DIR}/stamp.mjs ${CMAKE_CURRENT_BINARY_DIR} ${WEB_PAGE_DIR}/page-files.txt ${WEB_PAGE_DIR}/sw.js
  DEPENDS ${WEB_ICONS_DIR}/icon-512.png ${WEB_PAGE_DIR}/stamp.mjs ${WEB_PAGE_DIR}/page-files.txt ${WEB_PAGE_DIR}/sw.js
  VERBATIM)
add_dependencies(web_page curbside)
add_dependencies(web_page curbside_editor)
