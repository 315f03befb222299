#pragma once
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace curbside {

// Where world labels get their letters: a texture atlas whose alpha is the glyph coverage, and
// the layout of one line of text in the atlas font's pixels.
class GlyphSource {
 public:
  struct Glyph {
    glm::vec2 min, max;      // pixels from the line's start: x to the right, y down from its top
    glm::vec2 uvMin, uvMax;  // atlas texture coordinates
  };

  virtual ~GlyphSource() = default;
  // The OpenGL texture of the atlas; 0 when there is none.
  virtual unsigned AtlasTexture() const = 0;
  // The height of a line in the layout, pixels.
  virtual float LinePixels() const = 0;
  // Appends the glyphs of one line (no newlines in it); returns its width in pixels.
  virtual float LayoutLine(std::string_view line, std::vector<Glyph>& out) const = 0;
};

}  // namespace curbside
