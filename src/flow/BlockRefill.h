#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "board/GridPosition.h"
#include "board/ItemTypesEnum.h"

namespace curbside {

class Controls;
class GameObject;
class ItemComponent;
class ItemContainer;
class LevelHandler;

// The refill of one emptied stack: four new passengers of one colour appear behind it and slide
// in. The colour comes from the column's queue of off-screen stacks, else the level's prepared
// stacks, else the current random run (a weighted draw that favours the colours rarest in play,
// kept for groupCount more refills). The run state lives in Controls across refills.
class BlockRefill {
 public:
  static constexpr int kPassengers = 4;
  static constexpr float kSpawnDistance = 8.0f;  // [Units: world units] behind the stack, along +z
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kHalfSpacing = 0.25f;  // [Units: world units] of the 2 x 2 square
  // How the slide is drawn: each passenger drops into its place from above, one a little after
  // the other, and squashes as it lands, all within the slide's time.
  static constexpr float kDropHeight = 2.6f;     // [Units: world units]
  static constexpr float kDropSeconds = 0.3f;
  static constexpr float kDropLag = 0.02f;       // between one passenger and the next
  static constexpr float kLandingSeconds = 0.14f;
  static constexpr float kLandingSquash = 0.8f;  // share of a taken figure's squash

  // Borrows `controls` for the call only.
  explicit BlockRefill(Controls& controls) : _controls(controls) {}

  // Fills the empty stack `ic`: on return it holds four passengers and its grid cell is taken
  // with their colour, while they slide in over 0.5 s starting after `delay` seconds. Passengers
  // come from the level's pool, or from the resource table's passenger template when it is
  // empty. Logs an error and does nothing without a level handler.
  void Fill(ItemContainer& ic, float delay);

 private:
  // Advances the random run, then lets a queued or prepared stack override its colour.
  ItemTypesEnum NextColour(LevelHandler& level, GridPosition cell);
  static bool TakeQueuedColour(LevelHandler& level, GridPosition cell, ItemTypesEnum& colour);
  // A passenger at `spawn` facing -z with the colour's look; null after an error line when
  // there is neither a pooled passenger nor a template. Scene-owned.
  ItemComponent* Spawn(LevelHandler& level, ItemContainer& ic, glm::vec3 spawn, ItemTypesEnum colour);
  void SlideIn(LevelHandler& level, ItemContainer& ic, ItemComponent& passenger, float delay);
  // The drawn drop of the `order`th passenger onto where its slide ends.
  static void DrawDrop(ItemComponent& passenger, glm::vec3 to, float delay, int order);

  Controls& _controls;
};

}  // namespace curbside
