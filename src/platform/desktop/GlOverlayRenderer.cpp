/*
 * Draws flat sprites and text as blended quads in world space, with one shader program whose mode
 * number decides how each pixel gets its alpha. Draw sets the blend, cull and depth-write state
 * once, then walks the items in the order given. For each item, AddQuad or AddText fills the
 * shared vertex list, and Flush uploads, draws and empties it, so nothing carries over to the next
 * item. Initialise has to succeed first, with an OpenGL context current; until the program is
 * built, Draw returns at once.
 */
#include "platform/desktop/GlOverlayRenderer.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include <glm/gtc/type_ptr.hpp>

namespace curbside {

namespace {

// Positions arrive already in world space, since AddQuad applies the model matrix, so only the
// view-projection is left to do here. Locations 0 and 1 must match the attribute setup in
// Initialise.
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

// Mode 1 cuts a soft-edged disc from the quad, 2 takes alpha from the glyph atlas, 3 and up draw a
// symbol, and anything else fills the whole quad. The numbers must agree with the Mode enum,
// because Flush passes its value straight through.
const char* const kFragment = R"(
in vec2 vUv;
uniform vec4 uColor;
uniform int uMode;
uniform sampler2D uAtlas;
out vec4 fragColor;

// Signed distance (negative inside) to symbol `shape` in a square of -1..1, the outer rim
// included within it.
float Symbol(int shape, vec2 p) {
  vec2 a = abs(p);
  if (shape == 0) return length(p) - 0.64;
  if (shape == 1) return max(a.x, a.y) - 0.56;
  if (shape == 2) {
    // Point up; the three edges' outward normals.
    p.y += 0.14;
    float d = -p.y - 0.4;
    d = max(d, dot(p, vec2(0.866, 0.5)) - 0.4);
    d = max(d, dot(p, vec2(-0.866, 0.5)) - 0.4);
    return d;
  }
  if (shape == 3) return min(max(a.x - 0.22, a.y - 0.7), max(a.x - 0.7, a.y - 0.22));
  if (shape == 4) return (a.x + a.y) * 0.7071 - 0.54;
  // A five-pointed star: fold into one half-point, then the side of its edge (negative towards
  // the centre, as for the other shapes). Its notches sit deep enough to read as a star at a
  // few pixels, not as a pentagon.
  float sector = 6.2831853 / 5.0;
  float angle = mod(atan(p.x, p.y) + sector * 0.5, sector) - sector * 0.5;
  vec2 q = length(p) * vec2(abs(sin(angle)), cos(angle));
  vec2 tip = vec2(0.0, 0.76);
  vec2 notch = 0.36 * vec2(sin(sector * 0.5), cos(sector * 0.5));
  vec2 edge = normalize(notch - tip);
  return (q - tip).y * edge.x - (q - tip).x * edge.y;
}

void main() {
  float alpha = uColor.a;
  if (uMode == 1) {
    float d = length(vUv * 2.0 - 1.0);
    alpha *= 1.0 - smoothstep(1.0 - fwidth(d) * 1.5, 1.0, d);
  } else if (uMode == 2) {
    alpha *= texture(uAtlas, vUv).a;
  } else if (uMode >= 3) {
    // A colour symbol: the shape in the sprite's colour inside a dark rim, so it reads on any
    // passenger or sign colour.
    float d = Symbol(uMode - 3, vUv * 2.0 - 1.0);
    float aa = fwidth(d) * 1.2;
    float shape = 1.0 - smoothstep(-aa, aa, d);
    float rimmed = 1.0 - smoothstep(-aa, aa, d - 0.16);
    fragColor = vec4(mix(vec3(0.08, 0.09, 0.12), uColor.rgb, shape), alpha * rimmed);
    if (fragColor.a <= 0.003) discard;
    return;
  }
  if (alpha <= 0.003) discard;
  fragColor = vec4(uColor.rgb, alpha);
}
)";

// Disabled switches the test off; the others map one to one.
void UseDepthCompare(DepthCompare compare) {
  if (compare == DepthCompare::Disabled) {
    glDisable(GL_DEPTH_TEST);
    return;
  }
  glEnable(GL_DEPTH_TEST);
  switch (compare) {
    case DepthCompare::Never: glDepthFunc(GL_NEVER); break;
    case DepthCompare::Less: glDepthFunc(GL_LESS); break;
    case DepthCompare::Equal: glDepthFunc(GL_EQUAL); break;
    case DepthCompare::Greater: glDepthFunc(GL_GREATER); break;
    case DepthCompare::NotEqual: glDepthFunc(GL_NOTEQUAL); break;
    case DepthCompare::GreaterEqual: glDepthFunc(GL_GEQUAL); break;
    case DepthCompare::Always: glDepthFunc(GL_ALWAYS); break;
    // Any comparison not listed above gets less-or-equal.
    default: glDepthFunc(GL_LEQUAL); break;
  }
}

// Every symbol shape the fragment program knows, in its mode order after the first three modes.
constexpr std::string_view kSymbolNames[] = {"Symbol.Circle", "Symbol.Square", "Symbol.Triangle",
                                             "Symbol.Plus", "Symbol.Diamond", "Symbol.Star"};

}  // namespace

GlOverlayRenderer::~GlOverlayRenderer() {
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool GlOverlayRenderer::Initialise(std::string& error) {
  if (!program_.Build(kProgramName, kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  // The vertex array records, at each glVertexAttribPointer call, the buffer then bound to
  // GL_ARRAY_BUFFER, so both binds must come before the attribute setup. It does not record that
  // binding itself, which is why Draw binds the buffer again for the uploads.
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

// Appends two triangles sharing the low-high diagonal, in the object's z = 0 plane. `low` may lie
// to the right of `high`, as it does for text; that only reverses the winding.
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
    // The views point into item.text, so nothing is copied. An empty line still yields an entry
    // and keeps its height: "A\n" gives "A" and "".
    lines.emplace_back(std::string_view(item.text).substr(start, stop == std::string::npos ? stop : stop - start));
    if (stop == std::string::npos) break;
    start = stop + 1;
  }
  // Lines centred on the object; seen from the front, reading runs along the object's -x.
  float top = 0.5f * item.fontSize * static_cast<float>(lines.size());
  // With three lines of font size 2, `top` starts at 3 and steps to 1 and -1, so the block spans 3
  // to -3 around the object's origin.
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

// A symbol's place in kSymbolNames becomes its shape number in the shader: "Symbol.Plus" is at
// index 3, hence FirstSymbol + 3 and shape 3. Reordering one list without the other draws the
// wrong shape. Unknown names give a plain rectangle.
GlOverlayRenderer::Mode GlOverlayRenderer::SpriteMode(std::string_view sprite) {
  if (sprite == "Circle") return Mode::Disc;
  for (std::size_t i = 0; i < std::size(kSymbolNames); ++i)
    if (sprite == kSymbolNames[i]) return static_cast<Mode>(static_cast<int>(Mode::FirstSymbol) + static_cast<int>(i));
  return Mode::Plain;
}

// Relies on Draw having the program in use and the vertex array and buffer bound. Text that
// produced no glyphs leaves the list empty and costs no draw call.
void GlOverlayRenderer::Flush(Mode mode, glm::vec4 color) {
  if (vertices_.empty()) return;
  glUniform4fv(program_.Uniform("uColor"), 1, glm::value_ptr(color));
  glUniform1i(program_.Uniform("uMode"), static_cast<int>(mode));
  // Respecifying the whole store for each item lets earlier draws keep the data they were issued
  // with.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
}

void GlOverlayRenderer::Draw(const std::vector<OverlayItem>& items, const glm::mat4& viewProjection,
                             const GlyphSource* glyphs) {
  if (items.empty() || !program_.IsBuilt()) return;
  // Overlays are tested against the scene's depth but write none, so they cannot hide one another
  // by depth. This state stays set on return, as does the last item's depth comparison.
  glDepthMask(GL_FALSE);
  // Text quads wind the opposite way to sprites, so culling would drop one of the two.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(program_.Uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  // Without a glyph source, text items are skipped while sprites still draw, as their modes never
  // sample the atlas.
  glBindTexture(GL_TEXTURE_2D, glyphs ? glyphs->AtlasTexture() : 0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // One draw per item keeps the sorting order exact; overlays are few.
  for (const OverlayItem& item : items) {
    UseDepthCompare(item.depth);
    if (item.kind == OverlayItem::Kind::Sprite) {
      // Centred on the object's origin; the 0 to 1 coordinates are what the disc and symbol modes
      // measure their shapes in.
      AddQuad(item.model, -item.size * 0.5f, item.size * 0.5f, {0, 0}, {1, 1});
      Flush(SpriteMode(item.sprite), item.color);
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
