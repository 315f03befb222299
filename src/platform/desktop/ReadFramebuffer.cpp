/*
 * Copies a framebuffer's pixels into memory with glReadPixels, then swaps the rows and overwrites
 * the alpha in place.
 */
#include "platform/desktop/ReadFramebuffer.h"

#include <algorithm>
#include <cstring>

namespace curbside {

PixelImage ReadFramebuffer(GLuint framebuffer, int width, int height) {
  PixelImage image;
  if (width < 1 || height < 1) return image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);

  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  GLint previousAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // Rows must be packed without gaps: an alignment of 8 left set elsewhere would pad rows of odd
  // width beyond the 4 bytes per pixel the buffer is sized for.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));

  // OpenGL hands rows over from the bottom; image files start at the top.
  const std::size_t stride = static_cast<std::size_t>(width) * 4u;
  std::vector<std::uint8_t> swap(stride);
  // Swaps row pairs from the outside in: with height 5, rows 0 and 4, then 1 and 3, while row 2
  // stays put.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* top = image.rgba.data() + stride * static_cast<std::size_t>(y);
    std::uint8_t* bottom = image.rgba.data() + stride * static_cast<std::size_t>(height - 1 - y);
    std::memcpy(swap.data(), top, stride);
    std::memcpy(top, bottom, stride);
    std::memcpy(bottom, swap.data(), stride);
  }
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace curbside
