/*
 * Copies a mesh into static GPU buffers once and then draws ranges of it by index. The constructor
 * records the vertex layout and index buffer in a vertex array, so both draw methods bind just
 * that and leave program and uniforms to the caller. Sub-mesh ranges, rig and pivots are copied,
 * so the MeshData is not needed afterwards.
 */
#include "platform/desktop/GlMesh.h"

#include <cstddef>

namespace curbside {

GlMesh::GlMesh(const MeshData& mesh)
    : subMeshes_(mesh.subMeshes), indexCount_(static_cast<std::uint32_t>(mesh.indices.size())), rig_(mesh.rig),
      pivots_(mesh.pivots) {
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  // Bound while the vertex array is bound, since the element buffer binding is part of its state;
  // glDrawElements finds the indices through it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  const std::size_t offsets[] = {offsetof(MeshVertex, position), offsetof(MeshVertex, normal),
                                 offsetof(MeshVertex, blendDelta)};
  for (GLuint location = 0; location < 3; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsets[location]));
  }
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, joint)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, slot)));
  // The vertex array keeps the index buffer binding; unbind it first so nothing else inherits it.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

GlMesh::~GlMesh() {
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

void GlMesh::Draw(std::size_t index) const {
  const SubMesh& part = subMeshes_[index];
  if (part.indexCount == 0) return;
  glBindVertexArray(vertexArray_);
  // The offset is in bytes: a part starting at index 6 begins at 6 * 4 = 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::size_t>(part.firstIndex) * sizeof(std::uint32_t)));
  glBindVertexArray(0);
}

void GlMesh::DrawAll() const {
  if (indexCount_ == 0) return;
  glBindVertexArray(vertexArray_);
  // Spans the whole index buffer, so uniforms cannot change between parts; the per-vertex slot
  // still tells them apart.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

}  // namespace curbside
