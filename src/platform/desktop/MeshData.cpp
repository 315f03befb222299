/*
 * Evaluates mesh corners at a given blend weight and folds them into axis-aligned bounds, with a
 * full pass over the corners per call.
 */
#include "platform/desktop/MeshData.h"

#include <glm/common.hpp>

namespace curbside {

glm::vec3 MeshData::PositionAt(std::size_t vertex, float weight) const {
  const MeshVertex& v = vertices[vertex];
  return v.position + v.blendDelta * weight;
}

glm::vec3 MeshData::MinAt(float weight) const {
  if (vertices.empty()) return glm::vec3(0.0f);
  // Starting from corner 0, not from zero, keeps the origin out of the bounds.
  glm::vec3 low = PositionAt(0, weight);
  for (std::size_t i = 1; i < vertices.size(); ++i) low = glm::min(low, PositionAt(i, weight));
  return low;
}

glm::vec3 MeshData::MaxAt(float weight) const {
  if (vertices.empty()) return glm::vec3(0.0f);
  glm::vec3 high = PositionAt(0, weight);
  for (std::size_t i = 1; i < vertices.size(); ++i) high = glm::max(high, PositionAt(i, weight));
  return high;
}

}  // namespace curbside
