#pragma once
// The OpenGL the renderer draws with: 3.3 core on the desktop (functions through libepoxy),
// OpenGL ES 3.0 in the browser (WebGL 2). Renderer code includes this instead of either.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace curbside {

// The lines every shader starts with: GLSL 3.30 core, or GLSL ES 3.00 with the precisions ES
// leaves undefined. Shader sources themselves carry no version line.
constexpr const char* kGlslPrologue =
#ifdef __EMSCRIPTEN__
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
#else
    "#version 330 core\n";
#endif

// The version ImGui's own OpenGL backend compiles its shaders with.
constexpr const char* kImGuiGlslVersion =
#ifdef __EMSCRIPTEN__
    "#version 300 es";
#else
    "#version 330 core";
#endif

}  // namespace curbside
