#pragma once
#include <cstdint>
#include <vector>

#include "board/ItemTypesEnum.h"
#include "framework/GameEvents.h"
#include "platform/scene/Component.h"

namespace curbside {

template <class Owner>
class FieldTable;

// Walks the player through a fixed list of hints. Each step shows its own hint and may allow
// picks of one colour only. An accepted pick hides the hint; the next step shows when a full bus
// has left. Once the last step is current, the next accepted pick ends the tutorial and lifts
// every restriction; the bus after that hides the canvas.
class TutorialHandler : public Component {
 public:
  struct TutorialStep {
    Ref<GameObject> UI;          // the step's hint
    bool ColorRequired = false;  // picks are restricted to Color while this step is current
    ItemTypesEnum Color = ItemTypesEnum::Color1_Pink;

    static void Describe(FieldTable<TutorialStep>& t);
  };

  Ref<GameObject> TutorialCanvas;  // the overlay: shown when created, hidden when the steps run out
  std::vector<TutorialStep> TutorialSteps;

  static void Describe(FieldTable<TutorialHandler>& t);

  // The only colour a pick may take now; None when any colour goes.
  ItemTypesEnum GetRequiredColor() const;
  // Shows the next step's hint (hiding the others), or hides the canvas when none is left.
  void ActivateNextStep();
  // Hides the current hint; on the last step (or with no steps) completes the tutorial.
  void HideCurrentStep();

  void OnBusLeft(GameEvents::BusLeft e);
  void OnItemClicked(GameEvents::ItemClicked e);

  // Steps activated so far; the current one is TutorialSteps[Step() - 1] when Step() >= 1.
  std::int32_t Step() const { return _step; }
  bool TutoCompleted() const { return _tutoCompleted; }

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  std::int32_t StepCount() const { return static_cast<std::int32_t>(TutorialSteps.size()); }
  void RefreshLooks();

  std::int32_t _step = 0;
  bool _tutoCompleted = false;
};

}  // namespace curbside
