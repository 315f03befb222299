#pragma once
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace curbside {

template <class Owner>
class FieldTable;
class RectTransform;

// Gives an interface rect a second placement for screens wider than high, where a bar across the
// top would take a fifth of the height from the board: the values below replace the rect's own
// while the screen is wide, and the rect's own come back when it is upright again. Swapped only
// when the orientation changes, so an animation moving the rect in between is left alone.
class LandscapeRect : public Component {
 public:
  glm::vec2 AnchorMin{0.5f};
  glm::vec2 AnchorMax{0.5f};
  glm::vec2 Pivot{0.5f};
  glm::vec2 AnchoredPosition{0.0f};  // canvas units
  glm::vec2 SizeDelta{100.0f};       // canvas units

  static void Describe(FieldTable<LandscapeRect>& t);

 protected:
  void OnCreated() override;
  void OnTick() override;

 private:
  struct Placement {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  static Placement Read(const RectTransform& rect);
  static void Write(RectTransform& rect, const Placement& placement);
  void Apply();

  Placement _upright{};
  int _wide = -1;  // 1 wide, 0 upright, -1 not yet placed
};

}  // namespace curbside
