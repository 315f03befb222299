/*
 * Binds the data keys material, in lower case, and Mesh to the renderer's members.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/data/FieldCodec.h"

namespace curbside {

void MeshRenderer::Describe(FieldTable<MeshRenderer>& t) {
  t.Field("material", &MeshRenderer::material).Field("Mesh", &MeshRenderer::Mesh);
}

}  // namespace curbside
