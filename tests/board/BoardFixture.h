#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "board/GridBlockComponent.h"
#include "board/GridExitComponent.h"
#include "board/GridHelpers.h"
#include "board/ItemContainer.h"
#include "flow/ItemComponent.h"
#include "platform/scene/Scene.h"
#include "support/GameHarness.h"

namespace curbside::testing {

// Builds board objects in code at cell centres (x + 0.5, 0, y + 0.5) with the default cell size,
// and collects them for BuildGrid in the order they were added.
class BoardFixture {
 public:
  BoardFixture() : scene(harness.NewScene("Board")) {}

  static glm::vec3 CellCentre(int x, int y) { return {x + 0.5f, 0.0f, y + 0.5f}; }

  // A stack of `count` passengers of one colour; count 0 gives an empty stack.
  ItemContainer* Stack(int x, int y, ItemTypesEnum colour, int count = 4) {
    GameObject* object = Place("Stack", CellCentre(x, y));
    auto* stack = object->AddComponent<ItemContainer>();
    for (int i = 0; i < count; ++i) {
      auto* passenger = scene.CreateGameObject("Passenger", object)->AddComponent<ItemComponent>();
      passenger->ItemType = colour;
      stack->Items.push_back(passenger);
    }
    stacks.push_back(stack);
    return stack;
  }
  GridExitComponent* Exit(int x, int y) {
    auto* exit = Place("Exit", CellCentre(x, y))->AddComponent<GridExitComponent>();
    exits.push_back(exit);
    return exit;
  }
  GridBlockComponent* Block(int x, int y) {
    auto* block = Place("Block", CellCentre(x, y))->AddComponent<GridBlockComponent>();
    blockers.push_back(block);
    return block;
  }

  void Build() { grid.BuildGrid(stacks, exits, blockers); }

  GameObject* Place(const std::string& name, glm::vec3 world) {
    GameObject* object = scene.CreateGameObject(name);
    object->transform().SetPosition(world);
    return object;
  }

  GameHarness harness;
  Scene& scene;
  GridHelpers grid;
  std::vector<ItemContainer*> stacks;
  std::vector<GridExitComponent*> exits;
  std::vector<GridBlockComponent*> blockers;
};

}  // namespace curbside::testing
