#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/data/FieldCodec.h"

namespace curbside {

void SkinnedMeshRenderer::Describe(FieldTable<SkinnedMeshRenderer>& t) {
  t.Field("Mesh", &SkinnedMeshRenderer::Mesh)
      .Field("Materials", &SkinnedMeshRenderer::Materials)
      .Field("BlendShapeWeights", &SkinnedMeshRenderer::BlendShapeWeights);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= BlendShapeWeights.size()) return 0.0f;
  return BlendShapeWeights[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(std::int32_t index, float weight) {
  if (index < 0) return;
  // Procedural meshes carry no shape count of their own, so the weights list is the count.
  const auto slot = static_cast<std::size_t>(index);
  if (slot >= BlendShapeWeights.size()) BlendShapeWeights.resize(slot + 1, 0.0f);
  BlendShapeWeights[slot] = weight;
}

}  // namespace curbside
