#pragma once
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/NavStatus.h"

namespace curbside {

// The geometry a navmesh is built from: a triangle soup in world units, y up. Surfaces facing up
// (within the settings' slope) are walkable; everything else only blocks. The floor copies what
// it is given, so the caller's buffers may go away.
class NavFloor {
 public:
  // Appends triangles, three indices each into `vertices`, wound so that (b - a) x (c - a) points
  // to the walkable side. Rejects the whole call, adding nothing, on a bad index or a non-finite
  // coordinate.
  NavStatus AddTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices);

  // Appends a solid axis-aligned box whose top face is walkable. A flat box (min.y == max.y) is a
  // plain floor rectangle. Rejects min > max on any axis.
  NavStatus AddBox(const glm::vec3& min, const glm::vec3& max);

  bool Empty() const { return indices_.empty(); }
  int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
  int VertexCount() const { return static_cast<int>(vertices_.size() / 3); }
  // Packed x, y, z per vertex and three indices per triangle, as Recast reads them.
  const std::vector<float>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }

  // Bounds of every vertex; meaningless while Empty().
  glm::vec3 BoundsMin() const { return boundsMin_; }
  glm::vec3 BoundsMax() const { return boundsMax_; }

 private:
  void AppendVertex(const glm::vec3& v);

  std::vector<float> vertices_;
  std::vector<int> indices_;
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
};

}  // namespace curbside
