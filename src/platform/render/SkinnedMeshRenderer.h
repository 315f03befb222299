#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace curbside {

template <class Owner>
class FieldTable;

// Draws a deformable procedural mesh: one material per material slot and one weight per blend
// shape. Weights are on the 0..100 scale (100 = the shape fully applied).
class SkinnedMeshRenderer : public Renderer {
 public:
  std::string Mesh = "Passenger";
  std::vector<Material> Materials;      // slot i draws sub-mesh i
  std::vector<float> BlendShapeWeights;  // [Units: 0..100]

  static void Describe(FieldTable<SkinnedMeshRenderer>& t);

  // 0 for an index without a weight (negative or past the end).
  float GetBlendShapeWeight(std::int32_t index) const;
  // Grows BlendShapeWeights with zeros up to index; a negative index is ignored.
  void SetBlendShapeWeight(std::int32_t index, float weight);
};

}  // namespace curbside
