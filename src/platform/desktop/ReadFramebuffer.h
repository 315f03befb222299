#pragma once
#include "platform/desktop/GlApi.h"

#include "platform/desktop/PixelImage.h"

namespace curbside {

// Reads the colour of a single-sampled framebuffer (0 for the window) into an image, rows from
// the top, alpha forced opaque. The framebuffer's binding for reading is restored afterwards.
// [Limit: width, height >= 1; a current OpenGL context]
PixelImage ReadFramebuffer(GLuint framebuffer, int width, int height);

}  // namespace curbside
