#include "presentation/DockSlotDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow/ItemComponent.h"
#include "platform/animation/Animator.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/WorldText.h"
#include "transport/DockComponent.h"

namespace curbside {

void DockSlotDisplay::Describe(FieldTable<DockSlotDisplay>& t) {
  t.Field("Badge", &DockSlotDisplay::Badge).Field("Count", &DockSlotDisplay::Count);
}

void DockSlotDisplay::OnLateTick() {
  DockComponent* dock = DockComponent::Instance();
  if (!dock) return;
  const DockComponent::DockItem* slot = nullptr;
  for (const DockComponent::DockItem& item : dock->GetDockItems())
    if (item.Slot.Get() == &gameObject()) slot = &item;
  if (!slot) return;

  // Standing figures are drawn tucked in; walking ones (arriving, or leaving for the bus) as
  // they are, easing between the two.
  // Those that left the slot since (called to the bus) are drawn where they are again.
  // (A little before the pad's middle: the figures rise from their feet towards the back.)
  const glm::vec3 middle = transform().Position() - glm::vec3(0.0f, 0.0f, kFrontShift);
  for (const auto& ref : _tucked)
    if (ItemComponent* passenger = ref.Get(); passenger && !Holds(*slot, *passenger))
      if (Animator* animator = passenger->GetAnimator()) animator->SetDrawPlacement(glm::vec3(0.0f), 1.0f);
  _tucked.clear();
  // The standing group is drawn centred on the pad and drawn together around its own middle.
  glm::vec3 centroid(0.0f);
  std::vector<ItemComponent*> standing;
  for (const auto& ref : slot->Characters) {
    ItemComponent* passenger = ref.Get();
    Animator* animator = passenger ? passenger->GetAnimator() : nullptr;
    if (!animator) continue;
    if (passenger->Moving) {
      animator->SetDrawPlacement(glm::vec3(0.0f), 1.0f);
      continue;
    }
    standing.push_back(passenger);
    centroid += passenger->transform().Position();
    _tucked.emplace_back(passenger);
  }
  if (!standing.empty()) centroid /= static_cast<float>(standing.size());
  // Drawn together enough that the farthest figure, arms and all, stays on the pad.
  float reach = 0.0f;
  for (const ItemComponent* passenger : standing) {
    const glm::vec3 from = passenger->transform().Position() - centroid;
    reach = std::max({reach, std::abs(from.x), std::abs(from.z)});
  }
  const float room = kPadHalfWidth - kFigureHalfWidth * kFigureScale;
  const float tuck = reach > room ? room / reach : 1.0f;
  for (ItemComponent* passenger : standing) {
    const glm::vec3 at = passenger->transform().Position();
    const glm::vec3 drawn = middle + (at - centroid) * std::min(tuck, kTuck);
    passenger->GetAnimator()->SetDrawPlacement(glm::vec3(drawn.x - at.x, 0.0f, drawn.z - at.z), kFigureScale);
  }

  const auto count = static_cast<std::int32_t>(slot->Characters.size());
  if (count == _shown) return;
  _shown = count;
  if (GameObject* badge = Badge.Get()) badge->SetActive(count > 0);
  if (WorldText* label = Count.Get()) label->Content = std::to_string(count);
}

bool DockSlotDisplay::Holds(const DockComponent::DockItem& slot, const ItemComponent& passenger) {
  for (const auto& ref : slot.Characters)
    if (ref.Get() == &passenger) return true;
  return false;
}

}  // namespace curbside
