#include "platform/desktop/GlOverlayRenderer.h"

#include <cstddef>
#include <string_view>

#include <glm/gtc/type_ptr.hpp>

namespace curbside {

namespace {

const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kFragment = R"(
in vec2 vUv;
uniform vec4 uColor;
uniform int uMode;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  float alpha = uColor.a;
  if (uMode == 1) {
    float d = length(vUv * 2.0 - 1.0);
    alpha *= 1.0 - smoothstep(1.0 - fwidth(d) * 1.5, 1.0, d);
  } else if (uMode == 2) {
    alpha *= texture(uAtlas, vUv).a;
  }
  if (alpha <= 0.003) discard;
  fragColor = vec4(uColor.rgb, alpha);
}
)";

}  // namespace

GlOverlayRenderer::~GlOverlayRenderer() {
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool GlOverlayRenderer::Initialise(std::string& error) {
  if (!program_.Build(kProgramName, kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

void GlOverlayRenderer::AddQuad(const glm::mat4& model, glm::vec2 low, glm::vec2 high, glm::vec2 uvLow,
                                glm::vec2 uvHigh) {
  auto corner = [&](float x, float y, float u, float v) {
    vertices_.push_back({glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)), {u, v}});
  };
  corner(low.x, low.y, uvLow.x, uvLow.y);
  corner(high.x, low.y, uvHigh.x, uvLow.y);
  corner(high.x, high.y, uvHigh.x, uvHigh.y);
  corner(low.x, low.y, uvLow.x, uvLow.y);
  corner(high.x, high.y, uvHigh.x, uvHigh.y);
  corner(low.x, high.y, uvLow.x, uvHigh.y);
}

void GlOverlayRenderer::AddText(const OverlayItem& item, const GlyphSource& glyphs) {
  const float linePixels = glyphs.LinePixels();
  if (linePixels <= 0.0f || item.fontSize <= 0.0f) return;
  const float scale = item.fontSize / linePixels;  // world units per atlas pixel
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t stop = item.text.find('\n', start);
    lines.emplace_back(std::string_view(item.text).substr(start, stop == std::string::npos ? stop : stop - start));
    if (stop == std::string::npos) break;
    start = stop + 1;
  }
  // Lines centred on the object; seen from the front, reading runs along the object's -x.
  float top = 0.5f * item.fontSize * static_cast<float>(lines.size());
  for (std::string_view line : lines) {
    glyphs_.clear();
    const float width = glyphs.LayoutLine(line, glyphs_) * scale;
    for (const GlyphSource::Glyph& g : glyphs_) {
      const glm::vec2 low(width * 0.5f - g.min.x * scale, top - g.max.y * scale);
      const glm::vec2 high(width * 0.5f - g.max.x * scale, top - g.min.y * scale);
      AddQuad(item.model, low, high, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y});
    }
    top -= item.fontSize;
  }
}

void GlOverlayRenderer::Flush(Mode mode, glm::vec4 color) {
  if (vertices_.empty()) return;
  glUniform4fv(program_.Uniform("uColor"), 1, glm::value_ptr(color));
  glUniform1i(program_.Uniform("uMode"), static_cast<int>(mode));
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
}

void GlOverlayRenderer::Draw(const std::vector<OverlayItem>& items, const glm::mat4& viewProjection,
                             const GlyphSource* glyphs) {
  if (items.empty() || !program_.IsBuilt()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(program_.Uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, glyphs ? glyphs->AtlasTexture() : 0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // One draw per item keeps the sorting order exact; overlays are few.
  for (const OverlayItem& item : items) {
    if (item.kind == OverlayItem::Kind::Sprite) {
      AddQuad(item.model, -item.size * 0.5f, item.size * 0.5f, {0, 0}, {1, 1});
      Flush(item.sprite == "Circle" ? Mode::Disc : Mode::Plain, item.color);
    } else if (glyphs) {
      AddText(item, *glyphs);
      Flush(Mode::Glyphs, item.color);
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace curbside
