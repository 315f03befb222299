#pragma once
#include "platform/desktop/GlApi.h"

#include <vector>

#include "platform/desktop/MeshData.h"

namespace curbside {

// A MeshData uploaded to the GPU: one vertex array with position (location 0), normal (1),
// blend-shape offset (2), joint (3) and material slot (4), and one index buffer the sub-meshes
// share, one after another; the rig stays on the CPU for posing. Needs a current OpenGL
// context for its whole life; owns its buffers.
class GlMesh {
 public:
  explicit GlMesh(const MeshData& mesh);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  std::size_t SubMeshCount() const { return subMeshes_.size(); }
  const SubMesh& Part(std::size_t index) const { return subMeshes_[index]; }
  MeshRig Rig() const { return rig_; }
  const std::vector<glm::vec3>& Pivots() const { return pivots_; }
  // Draws one sub-mesh with whatever program is in use. [Limit: index < SubMeshCount()]
  void Draw(std::size_t index) const;
  // Draws every sub-mesh in one call.
  void DrawAll() const;

 private:
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  std::vector<SubMesh> subMeshes_;
  std::uint32_t indexCount_ = 0;
  MeshRig rig_ = MeshRig::None;
  std::vector<glm::vec3> pivots_;
};

}  // namespace curbside
