/*
 * Turns depth into sorting orders. OnCreated does it for the sprites and labels under the object,
 * and OnTick repeats it for the sprites while Dynamic is set. Both go through OrderAt, with
 * DepthOf choosing whose z counts. Later passes start from the orders saved at creation, not from
 * the current ones, so depth and offset don't pile up from tick to tick.
 */
#include "device/CustomSpriteOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/data/FieldCodec.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"

namespace curbside {

void CustomSpriteOrder::Describe(FieldTable<CustomSpriteOrder>& t) {
  t.Field("SortOrderOffset", &CustomSpriteOrder::SortOrderOffset)
      .Field("Dynamic", &CustomSpriteOrder::Dynamic)
      .Field("UseChildZ", &CustomSpriteOrder::UseChildZ);
}

// For example, an authored order of 5 at z = -0.25 with offset 10 gives 5 + 250 + 10 = 265; at z =
// 0.25 it gives -235.
std::int32_t CustomSpriteOrder::OrderAt(std::int32_t authoredOrder, float z, std::int32_t offset) {
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  // The depth term in float, so z = -0.003 gives 3 and not the 4 of its double expansion;
  // the sum in double, so three int32 terms cannot overflow before they are clamped.
  const float ceiled = std::ceil(-z * 1000.0f);
  // A NaN would pass through both clamps, and casting it to an integer is undefined, so it counts
  // as depth 0.
  const double depthOrder = std::isnan(ceiled) ? 0.0 : ceiled;
  const double order = static_cast<double>(authoredOrder) + std::clamp(depthOrder, kMin, kMax) + offset;
  return static_cast<std::int32_t>(std::clamp(order, kMin, kMax));
}

float CustomSpriteOrder::DepthOf(const Component& renderer) const {
  return (UseChildZ ? renderer.transform() : transform()).Position().z;
}

void CustomSpriteOrder::OnCreated() {
  for (SpriteRenderer* sprite : gameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
    _renderers.emplace_back(sprite);
    // Saved before the next line overwrites it, and pushed in step with _renderers so that one
    // index serves both lists.
    _orgOrders.push_back(sprite->SortingOrder);
    sprite->SortingOrder = OrderAt(sprite->SortingOrder, DepthOf(*sprite), SortOrderOffset);
  }
  for (WorldText* label : gameObject().GetComponentsInChildren<WorldText>(true))
    label->SortingOrder = OrderAt(label->SortingOrder, DepthOf(*label), SortOrderOffset);
}

void CustomSpriteOrder::OnTick() {
  if (!Dynamic) return;
  for (std::size_t i = 0; i < _renderers.size(); ++i)
    if (SpriteRenderer* sprite = _renderers[i].Get())
      sprite->SortingOrder = OrderAt(_orgOrders[i], DepthOf(*sprite), SortOrderOffset);
}

}  // namespace curbside
