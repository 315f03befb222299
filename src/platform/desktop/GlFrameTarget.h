#pragma once
#include "platform/desktop/GlApi.h"

#include <string>

#include "platform/desktop/PixelImage.h"
#include "platform/screen/PixelRect.h"

namespace curbside {

// Where a frame is drawn: a multisampled colour and depth target the size of the window's
// drawable, resolved into a plain colour target that is then copied to the window. The resolved
// frame stays until the next one is resolved, so a screenshot can be read at any time between
// frames, and a frame that is not redrawn can be shown again. Needs a current OpenGL context.
class GlFrameTarget {
 public:
  GlFrameTarget() = default;
  ~GlFrameTarget();
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;

  // (Re)creates the targets when the size or sample count changed. samples: 1 for none, else
  // clamped to what the driver allows. False with a reason when the driver refuses the targets.
  bool Prepare(int width, int height, int samples, std::string& error);
  int Width() const { return width_; }    // pixels
  int Height() const { return height_; }  // pixels
  int Samples() const { return samples_; }

  // Binds the multisampled target for drawing, viewport covering it.
  void BeginFrame() const;
  // The multisampled target's framebuffer, for passes that bind other targets in between.
  GLuint DrawFramebuffer() const { return drawFramebuffer_; }
  // Resolves the multisampled target into the resolved one.
  void Resolve();
  // Copies the resolved frame into `viewport` of the window's default framebuffer (drawable
  // pixels, bottom-left origin), scaled to fit; the rest of the drawable is cleared to dark bars.
  void Present(PixelRect viewport, int drawableWidth, int drawableHeight) const;

  bool HasFrame() const { return hasFrame_; }
  // The last resolved frame; an invalid image when there is none yet.
  PixelImage ReadFrame() const;

 private:
  void Release();

  GLuint drawFramebuffer_ = 0;
  GLuint colorBuffer_ = 0;
  GLuint depthBuffer_ = 0;
  GLuint resolveFramebuffer_ = 0;
  GLuint resolveBuffer_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  bool hasFrame_ = false;
};

}  // namespace curbside
