#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace curbside {

// One corner of a triangle. blendDelta is where blend shape 0 moves the corner at full weight
// (world units in the mesh's own space); most meshes leave it zero. joint: the moving part the
// corner belongs to (MeshData::Rig), 0 for the rigid rest of the mesh. slot: the sub-mesh whose
// triangles use the corner, so one draw can colour every part.
struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length
  glm::vec3 blendDelta{0.0f};
  float joint = 0.0f;  // a whole number 0 .. kMaxJoints - 1, a float for the vertex stream
  float slot = 0.0f;   // a whole number 0 .. kMaxSubMeshes - 1, a float for the vertex stream
};

// How a mesh moves: which of its parts turn, about which pivot. The renderer poses them
// (MeshPose) from the motion of the renderer's animator.
enum class MeshRig {
  None,     // rigid
  Figure,   // joints 1, 2: left and right leg about the hip; 3, 4: left and right arm about the shoulder
  Wheels,   // joints 1 .. 4: wheels rolling about their own axle (mesh z), the mesh driving along +x
};
inline constexpr int kMaxJoints = 8;
// Material slots a mesh may have: the renderer hands the colours of all of them to one draw.
inline constexpr int kMaxSubMeshes = 8;

// A run of triangles drawn with one material slot. Parts that players never recolour (wheels,
// faces, lane marks) carry their own colour, used when the renderer gives no material for them.
struct SubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  std::optional<glm::vec4> defaultColor;
};

// A procedural mesh as the CPU builds it: triangles wound counter-clockwise around their outward
// normal (right-hand rule), one sub-mesh per material slot.
struct MeshData {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  MeshRig rig = MeshRig::None;
  std::vector<glm::vec3> pivots;  // per joint, mesh space; joint 0's is unused

  // The corner's position with blend shape 0 applied at `weight` [Units: 0..1, 1 = fully applied].
  glm::vec3 PositionAt(std::size_t vertex, float weight) const;
  // Axis-aligned bounds of every corner at that weight; both zero for an empty mesh.
  glm::vec3 MinAt(float weight) const;
  glm::vec3 MaxAt(float weight) const;
  std::size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace curbside
