#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "transport/DockComponent.h"

namespace curbside {

class ItemComponent;
class WorldText;
template <class Owner>
class FieldTable;

// How one dock slot shows what it holds: the group standing in it is drawn centred on the pad,
// drawn together and a little smaller, so it stays inside its pad however many it has (where
// they stand, and walk from, does not change), and a badge shows their count while
// the slot holds anyone. It sits on the slot's object (the dock's DockSlots entry); Badge is
// the object shown with the count, Count its label. Presentation only.
class DockSlotDisplay : public Component {
 public:
  static constexpr float kTuck = 0.7f;  // at most this share of its distance from the group's middle a figure keeps
  static constexpr float kPadHalfWidth = 0.58f;     // world units, inside the pad's rim
  static constexpr float kFigureHalfWidth = 0.23f;  // world units, a figure's arms included
  static constexpr float kFigureScale = 0.8f;  // drawn size of a figure standing in the slot
  static constexpr float kFrontShift = 0.12f;  // world units the group's middle stands before the pad's

  Ref<GameObject> Badge;
  Ref<WorldText> Count;

  static void Describe(FieldTable<DockSlotDisplay>& t);

 protected:
  void OnLateTick() override;

 private:
  static bool Holds(const DockComponent::DockItem& slot, const ItemComponent& passenger);

  std::int32_t _shown = -1;  // the count on the badge; -1 before the first tick
  std::vector<Ref<ItemComponent>> _tucked;  // drawn tucked in by this slot last frame
};

}  // namespace curbside
