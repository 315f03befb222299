#pragma once
#include <cstdint>

#include "framework/GameEvents.h"
#include "platform/data/FieldTable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace curbside {

class LevelHandler;
class Text;

// Keeps the moves and objective labels in step with the level handler. The objective label counts
// down to the passengers still needed with a short value tween, and the label itself is the
// counter's state: each count-down starts from the number it shows, so it always holds a plain
// decimal integer written here.
class UIObjectiveHandler : public Component {
 public:
  static constexpr float kCountDownSeconds = 0.3f;  // scaled time, the tween library's default ease

  Ref<Text> MoveCounterTxt;       // moves left
  Ref<Text> ObjectiveCounterTxt;  // passengers still needed

  static void Describe(FieldTable<UIObjectiveHandler>& t);

  // Bus handlers, bound while the handler exists. The last two expect OnLevelLoaded to have found
  // the level handler, and do nothing before.
  void OnLevelLoaded(GameEvents::LevelLoaded e);
  void OnObjectiveProgress(GameEvents::ObjectiveProgress e);
  void OnRoundEnded(GameEvents::RoundEnded e);

  // The number the label shows for a tween value: the nearest integer, halves to the even one
  // (12.5 -> 12, 13.5 -> 14). Values beyond the 32-bit range are clamped to it.
  static std::int32_t DisplayedCount(float value);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  // The number on the objective label; `fallback` when it holds no decimal integer.
  std::int32_t ShownObjective(std::int32_t fallback) const;
  static void Write(const Ref<Text>& label, std::int64_t value);

  Ref<LevelHandler> _lh;
};

}  // namespace curbside
