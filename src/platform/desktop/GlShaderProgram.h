#pragma once
#include "platform/desktop/GlApi.h"

#include <string>
#include <unordered_map>

namespace curbside {

// One linked GLSL program. Needs a current OpenGL 3.3 context for its whole life; owns the
// program object and deletes it when destroyed.
class GlShaderProgram {
 public:
  GlShaderProgram() = default;
  ~GlShaderProgram();
  GlShaderProgram(const GlShaderProgram&) = delete;
  GlShaderProgram& operator=(const GlShaderProgram&) = delete;

  // Compiles both stages and links them. False with the driver's log, prefixed by `name`.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string& error);
  bool IsBuilt() const { return program_ != 0; }

  void Use() const { glUseProgram(program_); }
  // -1 when the program has no such active uniform (the setters then do nothing). Looked up
  // once per name.
  GLint Uniform(const char* name) const;
  const std::string& Name() const { return name_; }

 private:
  static GLuint Compile(GLenum stage, const char* source, std::string& log);

  GLuint program_ = 0;
  std::string name_;
  mutable std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace curbside
