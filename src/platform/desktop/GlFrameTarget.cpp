/*
 * Draws into multisampled renderbuffers, flattens them into a single-sampled one and blits that to
 * the window. For a frame the order is Prepare, BeginFrame, the drawing, Resolve, then Present or
 * ReadFrame, both of which read the resolved buffer. Release returns the object to its empty state
 * and serves the destructor, a change of size and a failed Prepare alike. Resolve and Present
 * leave framebuffer 0 bound, so further drawing into the target has to bind it again.
 */
#include "platform/desktop/GlFrameTarget.h"

#include <algorithm>

#include "platform/desktop/ReadFramebuffer.h"

namespace curbside {

GlFrameTarget::~GlFrameTarget() { Release(); }

void GlFrameTarget::Release() {
  if (drawFramebuffer_) glDeleteFramebuffers(1, &drawFramebuffer_);
  if (resolveFramebuffer_) glDeleteFramebuffers(1, &resolveFramebuffer_);
  // glDeleteRenderbuffers ignores names of 0, so an empty or partly built target needs no checks
  // here.
  GLuint buffers[] = {colorBuffer_, depthBuffer_, resolveBuffer_};
  glDeleteRenderbuffers(3, buffers);
  // Zeroed names let Release run twice without effect and make the next Prepare rebuild even at an
  // unchanged size, since its early return tests drawFramebuffer_.
  drawFramebuffer_ = resolveFramebuffer_ = colorBuffer_ = depthBuffer_ = resolveBuffer_ = 0;
  hasFrame_ = false;
}

bool GlFrameTarget::Prepare(int width, int height, int samples, std::string& error) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamped before the comparison below: asking for 16 where the driver allows 8 stores 8, so the
  // same request matches next time instead of rebuilding the targets on each call.
  samples = std::clamp(samples, 1, std::max(maxSamples, 1));
  if (drawFramebuffer_ && width == width_ && height == height_ && samples == samples_) return true;
  Release();
  width_ = width;
  height_ = height;
  samples_ = samples;

  glGenRenderbuffers(1, &colorBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glGenRenderbuffers(1, &resolveBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  glGenFramebuffers(1, &drawFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  const GLenum drawStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glGenFramebuffers(1, &resolveFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveBuffer_);
  const GLenum resolveStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (drawStatus != GL_FRAMEBUFFER_COMPLETE || resolveStatus != GL_FRAMEBUFFER_COMPLETE) {
    error = "frame target " + std::to_string(width) + " x " + std::to_string(height) + " with " +
            std::to_string(samples) + " samples is incomplete";
    Release();
    return false;
  }
  return true;
}

void GlFrameTarget::BeginFrame() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(0, 0, width_, height_);
}

void GlFrameTarget::Resolve() {
  glDisable(GL_SCISSOR_TEST);  // a blit honours the scissor box
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  // A blit from a multisampled source cannot scale, so both rectangles are the same here and
  // scaling is left to Present.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  hasFrame_ = true;
}

void GlFrameTarget::Present(PixelRect viewport, int drawableWidth, int drawableHeight) const {
  // The scissor box would limit the clear as well as the blit, leaving old pixels in the bars.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glClearColor(0.06f, 0.06f, 0.08f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  const auto x0 = static_cast<GLint>(viewport.x), y0 = static_cast<GLint>(viewport.y);
  const auto x1 = static_cast<GLint>(viewport.x + viewport.width), y1 = static_cast<GLint>(viewport.y + viewport.height);
  // Same size: an exact copy; otherwise filtered, as a phone's screen shown smaller or larger.
  const GLenum filter = (x1 - x0 == width_ && y1 - y0 == height_) ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, width_, height_, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, filter);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

PixelImage GlFrameTarget::ReadFrame() const {
  // Release drops hasFrame_, so after a resize this returns an empty image until the next Resolve.
  if (!hasFrame_) return {};
  return ReadFramebuffer(resolveFramebuffer_, width_, height_);
}

}  // namespace curbside
