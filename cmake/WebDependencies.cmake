# The web build (emcmake). Header-only libraries come from the same Debian packages as the
# desktop build's; SDL2 and Dear ImGui's sources are fetched and SDL2 built by scripts/web-deps
# into CURBSIDE_WEB_DEPS. Nothing is downloaded here.
set(CURBSIDE_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "What scripts/web-deps fetched and built")
foreach(needed sdl2/lib/libSDL2.a imgui-src/imgui.cpp npm/node_modules/@recast-navigation/core)
  if(NOT EXISTS "${CURBSIDE_WEB_DEPS}/${needed}")
    message(FATAL_ERROR "${CURBSIDE_WEB_DEPS}/${needed} is missing: run scripts/web-deps first")
  endif()
endforeach()

# Only the header folders themselves: /usr/include as a whole would bring the desktop's C library.
set(WEB_HEADER_DIR "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${WEB_HEADER_DIR}")
foreach(folder glm nlohmann fmt CLI)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/deps first")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${WEB_HEADER_DIR}/${folder}" SYMBOLIC)
endforeach()

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE
  ${CMAKE_SOURCE_DIR}/cmake/web/include ${WEB_HEADER_DIR})
target_compile_definitions(web_headers INTERFACE FMT_HEADER_ONLY)
target_compile_options(web_headers INTERFACE -Wno-deprecated-experimental-coroutine)
add_library(glm::glm ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
add_library(fmt::fmt ALIAS web_headers)
add_library(CLI11::CLI11 ALIAS web_headers)

add_library(web_sdl2 INTERFACE)
target_include_directories(web_sdl2 SYSTEM INTERFACE ${CURBSIDE_WEB_DEPS}/sdl2/include/SDL2)
target_link_libraries(web_sdl2 INTERFACE ${CURBSIDE_WEB_DEPS}/sdl2/lib/libSDL2.a)
add_library(SDL2::SDL2 ALIAS web_sdl2)

# Dear ImGui, compiled from its source with the OpenGL ES 3 backend.
set(IMGUI_SOURCE_DIR ${CURBSIDE_WEB_DEPS}/imgui-src)
add_library(web_imgui STATIC
  ${IMGUI_SOURCE_DIR}/imgui.cpp ${IMGUI_SOURCE_DIR}/imgui_draw.cpp ${IMGUI_SOURCE_DIR}/imgui_tables.cpp
  ${IMGUI_SOURCE_DIR}/imgui_widgets.cpp
  ${IMGUI_SOURCE_DIR}/backends/imgui_impl_sdl.cpp ${IMGUI_SOURCE_DIR}/backends/imgui_impl_opengl3.cpp)
target_include_directories(web_imgui SYSTEM PUBLIC ${IMGUI_SOURCE_DIR} ${IMGUI_SOURCE_DIR}/backends)
target_compile_definitions(web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(web_imgui PRIVATE -w)
target_link_libraries(web_imgui PUBLIC web_sdl2)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# Exceptions are the WebAssembly kind: the data readers catch what the JSON parser throws.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
