#pragma once
#include "platform/desktop/GlApi.h"

namespace curbside {

// The depth texture a directional light's shadows are read from, with its framebuffer. Sampled
// with hardware depth comparison (sampler2DShadow); outside the map everything is lit. Needs a
// current OpenGL context; owns the texture and framebuffer.
class GlShadowMap {
 public:
  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // (Re)creates the map at size x size texels when the size changed. False when the driver
  // refuses it. [Limit: size >= 16]
  bool Prepare(int size);
  int Size() const { return size_; }

  // Binds the map for writing depth, viewport covering it, depth cleared.
  void BeginWrite() const;
  // Binds the map on texture unit `unit` for sampling.
  void Bind(int unit) const;

 private:
  void Release();

  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
  int size_ = 0;
};

}  // namespace curbside
