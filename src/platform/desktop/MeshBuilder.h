#pragma once
#include <functional>
#include <optional>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/desktop/MeshData.h"

namespace curbside {

// Puts procedural meshes together from boxes, cylinders, spheres and flat patches. Every shape
// lands in the current sub-mesh, moved by the current transform, with the current blend function
// giving each corner's blend-shape offset. Sizes and positions are world units of mesh space.
class MeshBuilder {
 public:
  using BlendFunction = std::function<glm::vec3(glm::vec3 position)>;

  explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

  // Starts the next material slot; shapes added before the first call go to slot 0.
  // [Limit: at most kMaxSubMeshes slots]
  void BeginSubMesh(std::optional<glm::vec4> defaultColor = std::nullopt);
  // Applies to shapes added afterwards. A mirroring transform is fine: winding is kept outward.
  void SetTransform(const glm::mat4& transform) { transform_ = transform; }
  void ResetTransform() { transform_ = glm::mat4(1.0f); }
  // Offset of blend shape 0 for a corner at a (transformed) position; none means no offset.
  void SetBlend(BlendFunction blend) { blend_ = std::move(blend); }
  // Corners added afterwards belong to this joint (MeshVertex::joint). [Limit: 0 .. kMaxJoints - 1]
  void SetJoint(int joint) { joint_ = static_cast<float>(joint); }
  // Declares the mesh's rig and the pivot of `joint` (mesh space, after the current transform).
  void SetPivot(MeshRig rig, int joint, glm::vec3 pivot);

  // Flat-shaded box; `divisions` splits each face into a grid so a blend shape can bend it.
  // [Limit: divisions >= 1 on every axis]
  void AddBox(glm::vec3 center, glm::vec3 size, glm::ivec3 divisions = glm::ivec3(1));
  // Along +y from baseCenter; the radii may differ for a cone or a tapered body. Smooth sides.
  // [Limit: segments >= 3]
  void AddCylinder(glm::vec3 baseCenter, float bottomRadius, float topRadius, float height, int segments,
                   bool caps = true);
  // Box with every edge and corner rounded to `radius`, smooth-shaded; `divisions` splits its
  // flat middle as AddBox does, `bandSteps` the quarter round of each edge (one is a bevel that
  // the smooth normals shade round, enough where the radius is a few pixels on screen).
  // [Limit: 0 < radius <= half the smallest side, bandSteps >= 1]
  void AddRoundedBox(glm::vec3 center, glm::vec3 size, float radius, glm::ivec3 divisions = glm::ivec3(1),
                     int bandSteps = 2);
  // Smooth sphere of rings x segments quads. [Limit: rings >= 2, segments >= 3]
  void AddSphere(glm::vec3 center, float radius, int rings, int segments);
  // Flat rectangle facing +y, size along x and z.
  void AddPatchUp(glm::vec3 center, glm::vec2 size, glm::ivec2 divisions = glm::ivec2(1));

  // The mesh built so far; the builder is spent afterwards.
  MeshData Finish();

 private:
  // A grid of quads spanning origin + s*u + t*v (s, t in 0..1), facing cross(u, v).
  void AddFace(glm::vec3 origin, glm::vec3 u, glm::vec3 v, int uSteps, int vSteps);
  std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal);
  // One side of a rounded box: the grid of `along` x `up` samples on the face at `normal`,
  // pulled onto the rounded surface around the inner box of half-size `inner`.
  void AddRoundedFace(glm::vec3 center, glm::vec3 inner, float radius, glm::vec3 normal, glm::vec3 uAxis,
                      glm::vec3 vAxis, const std::vector<float>& us, const std::vector<float>& vs);
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void EnsureSubMesh();

  MeshData mesh_;
  glm::mat4 transform_{1.0f};
  BlendFunction blend_;
  float joint_ = 0.0f;
};

}  // namespace curbside
