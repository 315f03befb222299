#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "board/ResourceManager.h"
#include "flow/CustomerExitComponent.h"
#include "flow/ItemComponent.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/GameHarness.h"

namespace curbside::testing {

// Small passenger scenes built in code: a floor, a resource table, stacks with their obstacles,
// exit markers and passengers made like the game's template (agent, animator, an active body
// and a hidden accessory).
class PassengerFixture : public ::testing::Test {
 protected:
  static Material Look(const std::string& name) { return Material{name, glm::vec4(1.0f), false}; }

  // A walkable floor of size.x by size.z world units centred on `centre`, at its height.
  GameObject* AddFloor(glm::vec3 centre, glm::vec3 size) {
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->transform().SetPosition(centre);
    floor->AddComponent<NavMeshSurface>()->Size = size;
    return floor;
  }

  // A table with a normal and an active look for each of `colours`.
  ResourceManager* AddResources(const std::vector<ItemTypesEnum>& colours) {
    GameObject* object = scene.CreateGameObject("Resources");
    auto* resources = object->AddComponent<ResourceManager>();
    for (ItemTypesEnum colour : colours) {
      ResourceManager::ItemData data;
      data.ItemType = colour;
      data.Material_Customer = Look(std::string(EnumName(colour)) + "Normal");
      data.Material_Customer_Active = Look(std::string(EnumName(colour)) + "Active");
      resources->ItemList.push_back(data);
    }
    return resources;
  }

  // A stack cell whose obstacle covers `obstacleSize` around it (on or off).
  ItemContainer* AddStack(glm::vec3 position, bool frontRow, glm::vec3 obstacleSize = glm::vec3(1.0f),
                          bool obstacleOn = true) {
    GameObject* object = scene.CreateGameObject("Stack");
    object->transform().SetPosition(position);
    // The box is cut when the obstacle switches on, so it is sized while off.
    auto* obstacle = object->AddComponent<NavMeshObstacle>();
    obstacle->SetEnabled(false);
    obstacle->Size = obstacleSize;
    obstacle->SetEnabled(obstacleOn);
    auto* stack = object->AddComponent<ItemContainer>();
    stack->ExitGroup = frontRow;
    return stack;
  }

  // The agent first: the passenger takes it when created.
  ItemComponent* AddPassenger(glm::vec3 position, GameObject* parent = nullptr,
                              ItemTypesEnum colour = ItemTypesEnum::Color2_Blue) {
    GameObject* object = scene.CreateGameObject("Passenger", parent);
    object->transform().SetPosition(position);
    object->AddComponent<NavMeshAgent>();
    GameObject* body = scene.CreateGameObject("Body", object);
    body->AddComponent<Animator>();
    body->AddComponent<SkinnedMeshRenderer>()->Materials = {Look("Template"), Look("Eyes")};
    GameObject* hat = scene.CreateGameObject("Hat", body);
    hat->AddComponent<MeshRenderer>()->material = Look("Template");
    hat->SetActive(false);
    auto* item = object->AddComponent<ItemComponent>();
    item->ItemType = colour;
    return item;
  }

  // The level's controller, owner of the passenger pool; its set-up runs over the next frames.
  LevelHandler* AddLevelHandler() {
    return scene.CreateGameObject("Level")->AddComponent<LevelHandler>();
  }

  GameObject* AddExit(glm::vec3 position) {
    GameObject* object = scene.CreateGameObject("Exit");
    object->transform().SetPosition(position);
    object->AddComponent<CustomerExitComponent>();
    return object;
  }

  // The first-slot material of the body and the accessory's material.
  static std::vector<std::string> Looks(const ItemComponent& item) {
    const GameObject& object = item.gameObject();
    auto* skinned = object.GetComponentInChildren<SkinnedMeshRenderer>(true);
    auto* mesh = object.GetComponentInChildren<MeshRenderer>(true);
    return {skinned->Materials.at(0).Name, mesh->material.Name};
  }

  // Frames until `done` holds or `seconds` have passed; the seconds it took, or -1.
  template <class Fn>
  double RunUntil(Fn done, double seconds) {
    const int frames = static_cast<int>(seconds / GameHarness::kStep + 0.5);
    for (int i = 1; i <= frames; ++i) {
      h.Frames(1);
      if (done()) return i * GameHarness::kStep;
    }
    return -1.0;
  }

  GameHarness h;
  Scene& scene = h.NewScene();
};

}  // namespace curbside::testing
