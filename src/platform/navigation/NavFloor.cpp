/*
 * Collects checked floor geometry into flat vertex and index arrays and keeps the bounds of its
 * vertices. A box is turned into corners and triangles that take the same path as raw triangles,
 * so one set of checks guards both. Repeated calls accumulate, and shared vertices are not merged.
 */
#include "platform/navigation/NavFloor.h"

#include <array>
#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "platform/navigation/NavFinite.h"

namespace curbside {

NavStatus NavFloor::AddTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices) {
  if (indices.size() % 3 != 0) {
    return NavStatus::Error("navigation floor: " + std::to_string(indices.size()) +
                            " triangle indices is not a multiple of 3");
  }
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (!Finite(vertices[i])) {
      return NavStatus::Error("navigation floor: vertex " + std::to_string(i) + " is not finite");
    }
  }
  // Both loops finish before anything is appended, so a rejected call has nothing to undo. Index 7
  // is reported as triangle 7 / 3 = 2, counting from zero.
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
      return NavStatus::Error("navigation floor: triangle " + std::to_string(i / 3) + " uses vertex " +
                              std::to_string(indices[i]) + " of " + std::to_string(vertices.size()));
    }
  }
  // Must be read before the append: with 8 vertices stored, the caller's index 2 becomes 10.
  const int base = VertexCount();
  for (const glm::vec3& v : vertices) AppendVertex(v);
  for (const int index : indices) indices_.push_back(base + index);
  return NavStatus::Ok();
}

NavStatus NavFloor::AddBox(const glm::vec3& min, const glm::vec3& max) {
  // NaN compares false, so the ordering test below would let it through.
  if (!Finite(min) || !Finite(max)) return NavStatus::Error("navigation floor: box corner is not finite");
  if (min.x > max.x || min.y > max.y || min.z > max.z) {
    return NavStatus::Error("navigation floor: box min is above its max");
  }
  // Corners: bit 0 picks x, bit 1 picks y, bit 2 picks z.
  std::array<glm::vec3, 8> corners;
  // For example, i = 6 gives (min.x, max.y, max.z).
  for (int i = 0; i < 8; ++i) {
    corners[i] = {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
  }
  // Two triangles per face, each wound to face outwards.
  static constexpr std::array<int, 36> kFaces = {
      2, 6, 3, 3, 6, 7,  // top (+y), the walkable one
      0, 1, 4, 1, 5, 4,  // bottom (-y)
      0, 4, 2, 2, 4, 6,  // -x
      1, 3, 5, 3, 7, 5,  // +x
      0, 2, 1, 1, 2, 3,  // -z
      4, 5, 6, 5, 7, 6,  // +z
  };
  return AddTriangles(corners, kFaces);
}

void NavFloor::AppendVertex(const glm::vec3& v) {
  // The first vertex seeds the bounds; growing them from their zero defaults would stretch a floor
  // at x 5..10 back to 0.
  if (vertices_.empty()) {
    boundsMin_ = v;
    boundsMax_ = v;
  } else {
    boundsMin_ = glm::min(boundsMin_, v);
    boundsMax_ = glm::max(boundsMax_, v);
  }
  vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
}

}  // namespace curbside
