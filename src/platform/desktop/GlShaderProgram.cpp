/*
 * Compiles a vertex and a fragment source, links them and looks up uniforms by name. Build works
 * on a fresh program object and replaces the held one only after linking succeeds, so a failed
 * rebuild leaves the earlier program usable. Uniform locations are remembered per name until the
 * next successful Build.
 */
#include "platform/desktop/GlShaderProgram.h"

#include <algorithm>
#include <vector>

namespace curbside {

namespace {

// The reported length counts the closing zero and is 0 without a log; the buffer of at least one
// zero byte then yields an empty string.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  return text.data();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  return text.data();
}

}  // namespace

// A location of -1 is remembered too, so a missing uniform is not asked for again.
GLint GlShaderProgram::Uniform(const char* name) const {
  auto it = uniforms_.find(name);
  if (it == uniforms_.end()) it = uniforms_.emplace(name, glGetUniformLocation(program_, name)).first;
  return it->second;
}

GlShaderProgram::~GlShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

// Returns 0 on failure, with the log filled and the shader already deleted; otherwise the caller
// owns the shader.
GLuint GlShaderProgram::Compile(GLenum stage, const char* source, std::string& log) {
  GLuint shader = glCreateShader(stage);
  const char* parts[] = {kGlslPrologue, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  log = ShaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

bool GlShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                            std::string& error) {
  name_ = name;
  std::string log;
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vertex) {
    error = name + " vertex shader: " + log;
    return false;
  }
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fragment) {
    glDeleteShader(vertex);
    error = name + " fragment shader: " + log;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Linked programs keep what they need; the stage objects can go at once.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = name + " link: " + ProgramLog(program);
    glDeleteProgram(program);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = program;
  // Locations belong to the program they were asked from, so the old ones are meaningless now.
  uniforms_.clear();
  return true;
}

}  // namespace curbside
