#pragma once
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "board/ResourceManager.h"
#include "flow/CustomerExitComponent.h"
#include "flow/ItemComponent.h"
#include "platform/data/DataErrors.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "support/GameHarness.h"
#include "transport/DockComponent.h"
#include "transport/DockItemComponent.h"

namespace curbside::testing {

// A level scene built in code for the stack and dock tests: a walkable floor, a resource table
// with a normal and a highlighted material per colour, and a level handler that owns the grid
// and the pool but never runs its set-up (it is disabled), so the tests place and colour the
// board themselves. Stacks and docks are spawned from level data, the way levels carry them.
class LevelScene {
 public:
  LevelScene() : scene(harness.NewScene("Level")) {
    scene.CreateGameObject("Floor")->AddComponent<NavMeshSurface>()->Size = {40.0f, 0.0f, 40.0f};
    auto* resources = scene.CreateGameObject("Resources")->AddComponent<ResourceManager>();
    for (int c = 0; c < kColorCount; ++c) {
      ResourceManager::ItemData data;
      data.ItemType = static_cast<ItemTypesEnum>(c);
      data.Material_Customer.Name = "Normal" + std::to_string(c);
      data.Material_Customer_Active.Name = "Active" + std::to_string(c);
      data.Material_Customer_Active.Highlighted = true;
      resources->ItemList.push_back(data);
    }
    level = scene.CreateGameObject("Level")->AddComponent<LevelHandler>();
    level->SetEnabled(false);
  }

  static glm::vec3 CellCentre(int x, int y) { return {x + 0.5f, 0.0f, y + 0.5f}; }

  // One passenger of the level data, at a local offset from its stack.
  static nlohmann::json PassengerJson(glm::vec3 local, const std::string& name = "Passenger") {
    return {{"name", name},
            {"position", {local.x, local.y, local.z}},
            {"components",
             {{{"type", "NavMeshAgent"}}, {{"type", "MeshRenderer"}}, {{"type", "ItemComponent"}, {"ItemType", "Color4_Red"}}}}};
  }
  // A stack at the centre of cell (x, y) whose passengers stand at the given local offsets.
  // `fields` are the ItemContainer's data fields; `extra` more components on the stack object.
  static nlohmann::json StackJson(int x, int y, const std::vector<glm::vec3>& passengers,
                                  nlohmann::json fields = nlohmann::json::object(),
                                  nlohmann::json extra = nlohmann::json::array()) {
    const glm::vec3 at = CellCentre(x, y);
    nlohmann::json children = nlohmann::json::array();
    for (glm::vec3 local : passengers) children.push_back(PassengerJson(local));
    fields["type"] = "ItemContainer";
    extra.push_back(fields);
    return {{"name", "Stack"}, {"position", {at.x, at.y, at.z}}, {"components", extra}, {"children", children}};
  }
  // A dock slot: a box collider of `size` at `at` (also the first layer's height) and its layout.
  static nlohmann::json SlotJson(const std::string& path, glm::vec3 at, glm::vec3 size,
                                 nlohmann::json layout = nlohmann::json::object()) {
    const std::string name = path.substr(path.rfind('/') + 1);
    layout["type"] = "DockItemComponent";
    if (!layout.contains("BoundsCollider")) layout["BoundsCollider"] = path;
    return {{"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components", {{{"type", "BoxCollider"}, {"Size", {size.x, size.y, size.z}}}, layout}}};
  }

  // Instantiates one object of level data (its root named in the json) and runs its hooks.
  GameObject* Spawn(const nlohmann::json& object) {
    return scene.Instantiate(harness.AddTemplate("test_" + std::to_string(spawned_++), object, "level.json"));
  }
  ItemContainer* SpawnStack(const nlohmann::json& stack) { return Spawn(stack)->GetComponent<ItemContainer>(); }

  // A dock object with `slots` as children, listed in DockSlots in the order given by `order`
  // (names of children; default: every child in order).
  DockComponent* SpawnDock(const std::vector<nlohmann::json>& slots, std::optional<std::vector<std::string>> order = {},
                           bool fillDocksFully = true) {
    nlohmann::json paths = nlohmann::json::array();
    if (order) {
      for (const std::string& n : *order) paths.push_back("Dock/" + n);
    } else {
      for (const auto& s : slots) paths.push_back("Dock/" + s["name"].get<std::string>());
    }
    nlohmann::json dock = {
        {"name", "Dock"},
        {"components", {{{"type", "DockComponent"}, {"FillDocksFully", fillDocksFully}, {"DockSlots", paths}}}},
        {"children", slots}};
    return Spawn(dock)->GetComponent<DockComponent>();
  }

  GameObject* Exit(glm::vec3 at) {
    GameObject* exit = scene.CreateGameObject("Exit");
    exit->transform().SetPosition(at);
    exit->AddComponent<CustomerExitComponent>();
    return exit;
  }

  // Colours the stacks as the level set-up does, then builds the grid from them.
  void BuildGrid(const std::vector<std::pair<ItemContainer*, ItemTypesEnum>>& stacks) {
    std::vector<ItemContainer*> list;
    for (auto [stack, colour] : stacks) {
      stack->InitOnLevelLoad(colour);
      list.push_back(stack);
    }
    level->Grid().BuildGrid(list, {}, {});
  }
  GridHelpers::GridItem& Record(GridPosition pos) {
    GridHelpers::GridItem* record = level->Grid().GetGridItem(pos);
    EXPECT_NE(record, nullptr) << FormatCell(pos);
    return *record;
  }

  static std::vector<ItemComponent*> Passengers(const ItemContainer& stack) {
    std::vector<ItemComponent*> out;
    for (const auto& item : stack.Items) out.push_back(item.Get());
    return out;
  }
  static const Material& MaterialOf(const ItemComponent& passenger) {
    return passenger.gameObject().GetComponent<MeshRenderer>()->material;
  }
  // Where the passenger's agent is heading, once its walk has started (a frame after the call).
  static std::optional<glm::vec3> Heading(const ItemComponent& passenger) {
    const NavMeshAgent* agent = passenger.gameObject().GetComponent<NavMeshAgent>();
    if (!agent || !agent->IsActiveAndEnabled()) return std::nullopt;
    return agent->Destination();
  }
  bool InPool(const ItemComponent& passenger) const {
    for (const auto& object : level->CharacterPool)
      if (object.Get() == &passenger.gameObject()) return true;
    return false;
  }

  // Every error line logged so far, one per line.
  std::string Errors() {
    std::string out;
    for (const LogEntry& e : harness.log->Entries())
      if (e.level == LogLevel::Error) out += e.text + "\n";
    return out;
  }

  GameHarness harness;
  Scene& scene;
  LevelHandler* level = nullptr;

 private:
  int spawned_ = 0;
};

}  // namespace curbside::testing
