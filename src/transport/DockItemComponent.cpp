/*
 * Lays out the standing points of one dock slot as child objects and answers which point a
 * passenger index maps to. Creation and dynamic re-laying both end in GeneratePoints, which drops
 * the old lattice, checks its input, builds the points layer by layer and hands them to
 * SetFillOrder. The resulting _points list is the shared state: its order is the order in which
 * places fill, and its size is the slot's capacity. A refused layout therefore leaves a slot of
 * capacity 0.
 */
#include "transport/DockItemComponent.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "transport/DockPointComponent.h"

namespace curbside {

void DockItemComponent::Describe(FieldTable<DockItemComponent>& t) {
  t.Field("ItemType", &DockItemComponent::ItemType)
      .Field("BoundsCollider", &DockItemComponent::BoundsCollider)
      .Field("UseDynamicPoints", &DockItemComponent::UseDynamicPoints)
      .Field("PointCounts", &DockItemComponent::PointCounts);
}

// Laid at creation because DockComponent::OnStart copies GetCapacity() into its records.
void DockItemComponent::OnCreated() { GeneratePoints(PointCounts); }

std::int32_t DockItemComponent::GetCapacity() const { return static_cast<std::int32_t>(_points.size()); }

void DockItemComponent::GeneratePoints(glm::ivec3 pointCounts) {
  _points.clear();
  // Runs before the check, so bad counts or a missing collider still remove the previous lattice.
  DestroyPoints();
  if (!CanLay(pointCounts)) return;

  const Bounds bounds = BoundsCollider->WorldBounds();
  const glm::vec3 lo = bounds.Min();
  const glm::vec3 hi = bounds.Max();
  // A single column or row has no spacing to divide: it stands on the lower bound.
  const float stepX = pointCounts.x > 1 ? (hi.x - lo.x) / static_cast<float>(pointCounts.x - 1) : 0.0f;
  // The first and last points stand on the bounds themselves: 8 rows over a depth of 7 have 7
  // gaps, so they stand 1 apart.
  const float stepZ = pointCounts.y > 1 ? (hi.z - lo.z) / static_cast<float>(pointCounts.y - 1) : 0.0f;
  float height = BoundsCollider->transform().Position().y;

  std::vector<LaidPoint> laid;
  // Casting the first factor makes the whole product std::size_t; the default counts 4, 8, 3
  // reserve 96.
  laid.reserve(static_cast<std::size_t>(pointCounts.x) * pointCounts.y * pointCounts.z);
  for (int layer = 0; layer < pointCounts.z; ++layer) {
    for (int column = 0; column < pointCounts.x; ++column) {
      for (int row = 0; row < pointCounts.y; ++row) {
        const glm::vec3 at{lo.x + stepX * static_cast<float>(column), height, lo.z + stepZ * static_cast<float>(row)};
        laid.push_back({at, CreatePoint(fmt::format("Object_{}_{}_{}", column, row, layer), at)});
      }
    }
    height += kLayerHeight;
  }
  SetFillOrder(std::move(laid));
}

bool DockItemComponent::CanLay(glm::ivec3 pointCounts) const {
  if (pointCounts.x < 1 || pointCounts.y < 1 || pointCounts.z < 1) {
    Debug::LogError(fmt::format("DockItemComponent.PointCounts ({}, {}, {}) of '{}' needs at least 1 on each axis: "
                                "the slot has no standing points",
                                pointCounts.x, pointCounts.y, pointCounts.z, gameObject().Path()),
                    this);
    return false;
  }
  if (!BoundsCollider) {
    Debug::LogError(fmt::format("DockItemComponent.BoundsCollider of '{}' is not set: the slot has no standing points",
                                gameObject().Path()),
                    this);
    return false;
  }
  return true;
}

GameObject* DockItemComponent::CreatePoint(std::string name, glm::vec3 at) {
  GameObject* point = scene().CreateGameObject(std::move(name));
  point->transform().SetPosition(at);
  // The marker is how DestroyPoints finds the object later; a point without it would survive the
  // next generation.
  point->AddComponent<DockPointComponent>();
  point->SetParent(&gameObject(), true);
  return point;
}

void DockItemComponent::SetFillOrder(std::vector<LaidPoint> laid) {
  // Lowest layer, then the row nearest the front (smallest z), then left to right. Sorted on
  // the positions as laid rather than read back through the slot's transform, whose round-off
  // could split a layer or a row.
  std::stable_sort(laid.begin(), laid.end(), [](const LaidPoint& a, const LaidPoint& b) {
    // Exact float comparison works here because points of one layer share the same height value
    // and points of one row come from the same z expression.
    return std::tie(a.at.y, a.at.z, a.at.x) < std::tie(b.at.y, b.at.z, b.at.x);
  });
  _points.reserve(laid.size());
  for (const LaidPoint& l : laid) _points.push_back(l.point);
}

void DockItemComponent::DestroyPoints() {
  // Searches by marker instead of reading _points, which GeneratePoints has already emptied.
  std::vector<DockPointComponent*> old = gameObject().GetComponentsInChildren<DockPointComponent>();
  for (auto it = old.rbegin(); it != old.rend(); ++it) scene().Destroy(&(*it)->gameObject());
}

glm::ivec2 DockItemComponent::DynamicSize(std::int32_t count) {
  // Upper bounds (exclusive) of the passenger count for each lattice size.
  struct Size {
    std::int32_t below;
    glm::ivec2 lattice;
  };
  static constexpr std::array<Size, 7> kSizes{{
      {10, {3, 4}},
      {20, {4, 5}},
      {30, {5, 6}},
      {40, {6, 7}},
      {50, {7, 8}},
      {60, {7, 9}},
      {70, {8, 9}},
  }};
  // The first bound above count wins: 9 gives 3 x 4 = 12 points, while 10 moves on to 4 x 5 = 20.
  // Each lattice in the table holds at least the largest count it serves.
  for (const Size& s : kSizes)
    if (count < s.below) return s.lattice;
  // From 70 passengers on the lattice stays at 90 points, so a larger count exceeds the capacity.
  return {9, 10};
}

void DockItemComponent::GeneratePointsDynamic(std::int32_t count) {
  if (!UseDynamicPoints) return;
  const glm::ivec2 size = DynamicSize(count);
  GeneratePoints({size.x, size.y, 1});
}

GameObject* DockItemComponent::GetPosition(std::int32_t index) const {
  if (_points.empty()) return nullptr;
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // value.
  const bool inside = index >= 0 && static_cast<std::size_t>(index) < _points.size();
  return (inside ? _points[static_cast<std::size_t>(index)] : _points.back()).Get();
}

bool DockItemComponent::IsFull(std::int32_t index) const { return index >= GetCapacity(); }

}  // namespace curbside
