/*
 * Moves the tutorial forward on two bus events: a click hides the current hint, and a departing
 * bus shows the next one or, after the last step, hides the canvas. _step counts the steps
 * activated so far, and GetRequiredColor derives the colour rule from it. Both handlers change
 * this state before they refresh the looks.
 */
#include "flow/TutorialHandler.h"

#include "flow/Controls.h"
#include "framework/MessageBusStatic.h"
#include "platform/engine/Engine.h"
#include "platform/data/FieldCodec.h"

namespace curbside {

namespace {

// Hints and the canvas are optional in data; a missing one is simply not shown.
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void TutorialHandler::TutorialStep::Describe(FieldTable<TutorialStep>& t) {
  t.Field("UI", &TutorialStep::UI).Field("ColorRequired", &TutorialStep::ColorRequired).Field("Color", &TutorialStep::Color);
}

void TutorialHandler::Describe(FieldTable<TutorialHandler>& t) {
  t.Field("TutorialCanvas", &TutorialHandler::TutorialCanvas).Field("TutorialSteps", &TutorialHandler::TutorialSteps);
}

void TutorialHandler::OnCreated() {
  MessageBusStatic::Bus().Bind<GameEvents::BusLeft>(this, &TutorialHandler::OnBusLeft);
  MessageBusStatic::Bus().Bind<GameEvents::ItemClicked>(this, &TutorialHandler::OnItemClicked);
  SetShown(TutorialCanvas, true);
}

void TutorialHandler::OnStart() {
  ActivateNextStep();
  RefreshLooks();
}

void TutorialHandler::RefreshLooks() {
  // Only the colours the current step allows look pickable.
  if (Controls* controls = engine().scenes().FindObjectOfType<Controls>()) controls->RefreshPickableLooks();
}

void TutorialHandler::OnDestroyed() {
  // The bus keeps the raw receiver pointer and outlives the scene, so both handlers must come off
  // before this object goes.
  MessageBusStatic::Bus().UnBind<GameEvents::BusLeft>(this, &TutorialHandler::OnBusLeft);
  MessageBusStatic::Bus().UnBind<GameEvents::ItemClicked>(this, &TutorialHandler::OnItemClicked);
}

ItemTypesEnum TutorialHandler::GetRequiredColor() const {
  // _step is 0 until the first activation; the range check keeps _step - 1 a valid index.
  if (_tutoCompleted || _step <= 0 || _step > StepCount()) return ItemTypesEnum::None;
  const TutorialStep& current = TutorialSteps[static_cast<std::size_t>(_step - 1)];
  return current.ColorRequired ? current.Color : ItemTypesEnum::None;
}

void TutorialHandler::ActivateNextStep() {
  if (_step >= StepCount()) {
    SetShown(TutorialCanvas, false);
    return;
  }
  // Before the increment, _step is the next step's index: the first call shows index 0 and leaves
  // _step at 1.
  for (std::int32_t i = 0; i < StepCount(); ++i) SetShown(TutorialSteps[static_cast<std::size_t>(i)].UI, i == _step);
  ++_step;
}

// With no steps, 0 >= 0 completes the tutorial on the first click, and the range check skips the
// empty list.
void TutorialHandler::HideCurrentStep() {
  // The step stays current (and so does its colour rule) until the next bus leaves.
  if (_step >= StepCount()) _tutoCompleted = true;
  if (_step >= 1 && _step <= StepCount()) SetShown(TutorialSteps[static_cast<std::size_t>(_step - 1)].UI, false);
}

void TutorialHandler::OnBusLeft(GameEvents::BusLeft) {
  ActivateNextStep();
  RefreshLooks();
}

void TutorialHandler::OnItemClicked(GameEvents::ItemClicked) {
  HideCurrentStep();
  RefreshLooks();
}

}  // namespace curbside
