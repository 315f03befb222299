#pragma once
#include "platform/desktop/GlApi.h"

#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/desktop/GlShaderProgram.h"
#include "platform/desktop/GlyphSource.h"
#include "platform/desktop/SceneDrawList.h"

namespace curbside {

// Draws sprites, world labels and world-space interface graphics (OverlayItem) after the meshes:
// blended, depth-tested against the meshes with each item's compare function but not writing
// depth, in the order given, both sides visible. A sprite is a quad
// of its size in its object's x-y plane ("Circle" draws a disc in it; "Symbol.Circle",
// "Symbol.Square", "Symbol.Triangle", "Symbol.Plus", "Symbol.Diamond" and "Symbol.Star" that
// shape in the sprite's colour inside a dark rim; other names the plain quad); a label is centred there and reads left to right seen from the side its forward
// points to, which is how LookAtCamera turns it. Needs a current OpenGL context.
class GlOverlayRenderer {
 public:
  static constexpr const char* kProgramName = "sprite";

  GlOverlayRenderer() = default;
  ~GlOverlayRenderer();
  GlOverlayRenderer(const GlOverlayRenderer&) = delete;
  GlOverlayRenderer& operator=(const GlOverlayRenderer&) = delete;

  bool Initialise(std::string& error);
  // glyphs: null draws no labels.
  void Draw(const std::vector<OverlayItem>& items, const glm::mat4& viewProjection, const GlyphSource* glyphs);

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
  };
  enum class Mode { Plain = 0, Disc = 1, Glyphs = 2, FirstSymbol = 3 };

  void AddQuad(const glm::mat4& model, glm::vec2 low, glm::vec2 high, glm::vec2 uvLow, glm::vec2 uvHigh);
  void AddText(const OverlayItem& item, const GlyphSource& glyphs);
  static Mode SpriteMode(std::string_view sprite);
  void Flush(Mode mode, glm::vec4 color);

  GlShaderProgram program_;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<GlyphSource::Glyph> glyphs_;
};

}  // namespace curbside
