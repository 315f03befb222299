#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "board/ItemTypesEnum.h"
#include "platform/scene/Component.h"

namespace curbside {

class BoxCollider;
template <class T>
class FieldTable;

// The layout of one dock slot: a lattice of standing points over the area of a box collider,
// in one or more layers 0.8 world units apart. The points are child objects of the slot, each
// marked with a DockPointComponent; every generation replaces the previous one.
class DockItemComponent : public Component {
 public:
  static constexpr float kLayerHeight = 0.8f;  // [Units: world units] between point layers

  ItemTypesEnum ItemType = ItemTypesEnum::None;  // colour preset of this slot
  Ref<BoxCollider> BoundsCollider;               // x/z extent of the lattice; its y is the first layer
  bool UseDynamicPoints = true;
  glm::ivec3 PointCounts{4, 8, 3};  // X across world x, Y across world z, Z layers

  static void Describe(FieldTable<DockItemComponent>& t);

  // The standing points in fill order: lowest layer, then smallest z, then smallest x.
  const std::vector<Ref<GameObject>>& Points() const { return _points; }
  std::int32_t GetCapacity() const;
  // Replaces the lattice with X x Y points per layer in Z layers. X or Y of 1 puts that single
  // column or row on the collider's lower bound. [Limit: each count >= 1, else no points and an
  // error line; no points and an error line without BoundsCollider] The old points are destroyed
  // at the end of the frame.
  void GeneratePoints(glm::ivec3 pointCounts);
  // Re-lays one layer sized for `count` passengers, 12 to 90 points; nothing when
  // UseDynamicPoints is off.
  void GeneratePointsDynamic(std::int32_t count);
  // The point at index; past the end or negative gives the last point. Null without points.
  GameObject* GetPosition(std::int32_t index) const;
  // True when index is past the last point.
  bool IsFull(std::int32_t index) const;

 protected:
  void OnCreated() override;

 private:
  struct LaidPoint {
    glm::vec3 at;  // world position it was laid at
    Ref<GameObject> point;
  };

  // False, with an error line, when the counts or the collider give no lattice.
  bool CanLay(glm::ivec3 pointCounts) const;
  GameObject* CreatePoint(std::string name, glm::vec3 at);
  void SetFillOrder(std::vector<LaidPoint> laid);
  void DestroyPoints();
  // X, Y of the single layer laid for `count` passengers.
  static glm::ivec2 DynamicSize(std::int32_t count);

  std::vector<Ref<GameObject>> _points;
};

}  // namespace curbside
