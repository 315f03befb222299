/*
 * Keeps two labels current from bus messages. Loading a level caches its handler and writes both
 * numbers at once; after that, progress messages animate the objective label and round ends
 * rewrite the moves label, both reading the cached handler because the messages' contents are not
 * used. DisplayedCount turns each tween value into the integer written, and ShownObjective parses
 * that text back as the start of the next count-down.
 */
#include "presentation/UIObjectiveHandler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "board/LevelHandler.h"
#include "framework/MessageBusStatic.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace curbside {

void UIObjectiveHandler::Describe(FieldTable<UIObjectiveHandler>& t) {
  t.Field("MoveCounterTxt", &UIObjectiveHandler::MoveCounterTxt)
      .Field("ObjectiveCounterTxt", &UIObjectiveHandler::ObjectiveCounterTxt);
}

void UIObjectiveHandler::OnCreated() {
  MessageBus& bus = MessageBusStatic::Bus();
  bus.Bind<GameEvents::LevelLoaded>(this, &UIObjectiveHandler::OnLevelLoaded);
  bus.Bind<GameEvents::ObjectiveProgress>(this, &UIObjectiveHandler::OnObjectiveProgress);
  bus.Bind<GameEvents::RoundEnded>(this, &UIObjectiveHandler::OnRoundEnded);
}

void UIObjectiveHandler::OnDestroyed() {
  MessageBus& bus = MessageBusStatic::Bus();
  bus.UnBind<GameEvents::LevelLoaded>(this, &UIObjectiveHandler::OnLevelLoaded);
  bus.UnBind<GameEvents::ObjectiveProgress>(this, &UIObjectiveHandler::OnObjectiveProgress);
  bus.UnBind<GameEvents::RoundEnded>(this, &UIObjectiveHandler::OnRoundEnded);
}

void UIObjectiveHandler::OnLevelLoaded(GameEvents::LevelLoaded) {
  _lh = engine().scenes().FindObjectOfType<LevelHandler>();
  const LevelHandler* level = _lh.Get();
  if (!level) return;
  // The handler has already added its extra moves and objective: these are the level's own.
  Write(MoveCounterTxt, level->Moves);
  Write(ObjectiveCounterTxt, level->ObjectiveAmount);
}

void UIObjectiveHandler::OnObjectiveProgress(GameEvents::ObjectiveProgress) {
  const LevelHandler* level = _lh.Get();
  if (!level) return;
  // The subtraction is done in 64 bits so extreme field values cannot overflow, and overshooting
  // the objective counts as done: 10 needed with 12 delivered gives -2, shown as 0.
  const std::int64_t needed =
      std::max<std::int64_t>(static_cast<std::int64_t>(level->ObjectiveAmount) - level->ObjectiveCounter, 0);
  // Also the fallback start: a missing or unreadable label makes the tween run from the target to
  // itself.
  const float end = static_cast<float>(needed);
  // From what the label shows now: a count-down still under way hands over without a jump.
  const float start = static_cast<float>(ShownObjective(DisplayedCount(end)));
  // The callback captures this reference by value instead of the handler, and Write checks it on
  // every step.
  Ref<Text> label = ObjectiveCounterTxt;
  engine().tweens().Value(
      start, end, kCountDownSeconds, [label](float value) { Write(label, DisplayedCount(value)); }, this);
}

void UIObjectiveHandler::OnRoundEnded(GameEvents::RoundEnded) {
  const LevelHandler* level = _lh.Get();
  if (!level) return;
  Write(MoveCounterTxt, std::max(level->Moves, 0));
}

std::int32_t UIObjectiveHandler::DisplayedCount(float value) {
  if (std::isnan(value)) return 0;
  // Floor keeps the fraction in 0..1 for negative values too: -1.5 gives -2 and 0.5, and since -2
  // is even it stays -2.
  double rounded = std::floor(static_cast<double>(value));
  const double fraction = static_cast<double>(value) - rounded;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  // Clamping happens in double, which holds both 32-bit limits exactly; converting an out-of-range
  // value to an integer would be undefined.
  return static_cast<std::int32_t>(std::clamp(rounded, kMin, kMax));
}

std::int32_t UIObjectiveHandler::ShownObjective(std::int32_t fallback) const {
  const Text* label = ObjectiveCounterTxt.Get();
  if (!label) return fallback;
  const std::string& text = label->Content;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must parse: "12 left" stops early and yields the fallback.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

void UIObjectiveHandler::Write(const Ref<Text>& label, std::int64_t value) {
  if (Text* text = label.Get()) text->Content = std::to_string(value);
}

}  // namespace curbside
