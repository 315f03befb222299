#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;
class SpriteRenderer;

// Orders flat sprites and world-space text by depth, nearer the front (smaller world z) on top:
//   order = authored order + ceil(-z * 1000) + SortOrderOffset,
// so every 0.001 world units towards the front raise the order by one. z is this object's
// world z, or each renderer's own with UseChildZ. Sprites are ordered when created and, with
// Dynamic, every tick from their authored orders; text labels only when created.
class CustomSpriteOrder : public Component {
 public:
  std::int32_t SortOrderOffset = 0;
  bool Dynamic = false;    // recompute sprite orders every tick
  bool UseChildZ = false;  // each renderer's own depth instead of this object's

  static void Describe(FieldTable<CustomSpriteOrder>& t);

  // The order for an authored order at world depth z. The ceiling saturates at the int32 range.
  static std::int32_t OrderAt(std::int32_t authoredOrder, float z, std::int32_t offset);

 protected:
  void OnCreated() override;
  void OnTick() override;

 private:
  float DepthOf(const Component& renderer) const;

  std::vector<Ref<SpriteRenderer>> _renderers;
  std::vector<std::int32_t> _orgOrders;  // same index as _renderers; never shortened
};

}  // namespace curbside
