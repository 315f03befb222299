#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "board/ResourceManager.h"
#include "flow/Controls.h"
#include "flow/ItemComponent.h"
#include "platform/haptics/HeadlessHaptics.h"
#include "platform/scene/Scene.h"
#include "presentation/HapticsManager.h"
#include "presentation/SoundManager.h"
#include "support/GameHarness.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"
#include "transport/DockComponent.h"

namespace curbside::testing {

// A level reduced to what a bus and the stop talk to: resource table with a small bus template,
// level handler, input controls, bus stop with its spawn point, dock, sound and haptics managers.
// Passengers are plain pooled-passenger objects placed by the test.
class BusTestScene {
 public:
  static constexpr glm::vec3 kStop{0.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 kSpawn{-10.0f, 0.0f, 0.0f};
  static constexpr int kSeats = 8;
  static constexpr int kSpots = 3;
  // Spot local positions, in template order; by distance from the bus origin they sort 1, 0, 2.
  static constexpr glm::vec3 kSpotLocal[kSpots] = {{0.0f, 0.5f, -2.0f}, {0.0f, 0.5f, 1.0f}, {3.0f, 0.5f, 0.0f}};
  // Seat local x in template order: two of each x, shuffled so the sort has work to do.
  static constexpr float kSeatX[kSeats] = {-1.5f, 0.5f, 1.5f, -0.5f, 0.5f, -1.5f, 1.5f, -0.5f};

  explicit BusTestScene(std::int32_t itemTypes = 4) : scene(h.NewScene()) {
    AddResources();
    // The level's own set-up (board colouring, pool pre-warm) is not under test: the handler is
    // kept disabled, so only its counters, counts and Fail are in play.
    lh = scene.CreateGameObject("Level")->AddComponent<LevelHandler>();
    lh->SetEnabled(false);
    lh->ItemTypes = itemTypes;
    lh->ObjectiveAmount = 1000;
    controls = scene.CreateGameObject("Controls")->AddComponent<Controls>();
    GameObject* spawn = scene.CreateGameObject("BusSpawn");
    spawn->transform().SetPosition(kSpawn);
    GameObject* stopObject = scene.CreateGameObject("BusStop");
    stopObject->transform().SetPosition(kStop);
    stop = stopObject->AddComponent<BusStopComponent>();
    stop->BusSpawn = spawn;
    dock = scene.CreateGameObject("Dock")->AddComponent<DockComponent>();
    GameObject* soundObject = scene.CreateGameObject("Sound");
    soundObject->AddComponent<AudioSource>();
    sound = soundObject->AddComponent<SoundManager>();
    sound->ItemDrop.name = "ItemDrop";
    sound->MatchMade.name = "MatchMade";
    haptics = scene.CreateGameObject("Haptics")->AddComponent<HapticsManager>();
    h.Frames(1);  // starts: the dock builds its (empty) slot list here
  }

  // The material each colour's passengers, and so its buses, wear.
  static Material CustomerMaterial(int colour) { return Material{"Customer" + std::to_string(colour), glm::vec4(1.0f), false}; }

  nlohmann::json BusJson() const {
    nlohmann::json children = nlohmann::json::array();
    children.push_back({{"name", "Body"},
                        {"components",
                         {{{"type", "SkinnedMeshRenderer"},
                           {"Materials", {{{"Name", "Trim"}}, {{"Name", "Paint"}}}},
                           {"BlendShapeWeights", {30.0}}}}}});
    children.push_back({{"name", "Roof"}, {"components", {{{"type", "MeshRenderer"}}}}});
    for (int i = 0; i < kSeats; ++i)
      children.push_back({{"name", "Seat" + std::to_string(i)},
                          {"position", {kSeatX[i], 0.5f, i < 4 ? 0.5f : -0.5f}},
                          {"components", {{{"type", "BusSeatComponent"}}}}});
    nlohmann::json spots = nlohmann::json::array();
    for (int i = 0; i < kSpots; ++i) {
      const std::string name = "Spot" + std::to_string(i);
      children.push_back({{"name", name}, {"position", {kSpotLocal[i].x, kSpotLocal[i].y, kSpotLocal[i].z}}});
      spots.push_back("Bus/" + name);
    }
    return {{"name", "Bus"},
            {"components",
             {{{"type", "AudioSource"}, {"Pitch", authoredPitch}},
              {{"type", "BusComponent"},
               {"MeshRenderers", {"Bus/Roof"}},
               {"SkinnedMeshRenderers", {"Bus/Body"}},
               {"ExtraSeats", spots}}}},
            {"children", children}};
  }

  // The next bus, of `colour` (imposed through the level's bus list).
  BusComponent* SpawnBus(ItemTypesEnum colour) {
    lh->BusList = {colour};
    stop->SpawnNewBus();
    return stop->CurrentBus();
  }
  // A bus that has finished its drive to the stop.
  BusComponent* ParkedBus(ItemTypesEnum colour) {
    BusComponent* bus = SpawnBus(colour);
    h.Frames(18);
    return bus;
  }

  ItemComponent* Passenger(ItemTypesEnum colour, glm::vec3 at = {2.0f, 0.0f, -3.0f}) {
    GameObject* object = scene.Instantiate(*passengerTemplate);
    object->transform().SetPosition(at);
    auto* item = object->GetComponent<ItemComponent>();
    item->ItemType = colour;
    return item;
  }
  std::vector<ItemComponent*> Passengers(ItemTypesEnum colour, int count) {
    std::vector<ItemComponent*> made;
    for (int i = 0; i < count; ++i) made.push_back(Passenger(colour));
    return made;
  }
  // Boards `count` passengers of the bus's colour in one go.
  std::vector<ItemComponent*> Board(BusComponent& bus, int count) {
    std::vector<ItemComponent*> boarded = Passengers(bus.ItemType(), count);
    for (ItemComponent* p : boarded) bus.IncreaseCount(*p);
    return boarded;
  }

  // A board stack whose first passenger has `colour`.
  ItemContainer* Stack(ItemTypesEnum colour) {
    auto* stack = scene.CreateGameObject("Stack")->AddComponent<ItemContainer>();
    stack->Items = {Passenger(colour)};
    return stack;
  }
  // A held dock slot with `waiting` passengers of `colour`.
  DockComponent::DockItem& DockSlot(ItemTypesEnum colour, int waiting, std::int32_t capacity = 8) {
    DockComponent::DockItem slot;
    slot.ItemType = colour;
    slot.Free = false;
    slot.Capacity = capacity;
    for (int i = 0; i < waiting; ++i) slot.Characters.push_back(Passenger(colour));
    dock->GetDockItems().push_back(std::move(slot));
    return dock->GetDockItems().back();
  }

  std::vector<BusComponent*> Buses() { return h.E().scenes().FindObjectsOfType<BusComponent>(); }
  HeadlessHaptics& Haptics() { return static_cast<HeadlessHaptics&>(h.E().haptics()); }
  const AudioBackend& Audio() { return h.E().audio().Backend(); }

  // Buses spawned from now on have this pitch on their audio source.
  void SetAuthoredPitch(float pitch) {
    authoredPitch = pitch;
    RebuildBusTemplate();
  }
  void RebuildBusTemplate() { resources->BusTemplate = TemplateRef{"Bus", &AddTemplate(BusJson())}; }

  float authoredPitch = 1.0f;
  GameHarness h;
  Scene& scene;
  LevelHandler* lh = nullptr;
  Controls* controls = nullptr;
  BusStopComponent* stop = nullptr;
  DockComponent* dock = nullptr;
  SoundManager* sound = nullptr;
  HapticsManager* haptics = nullptr;
  const ObjectTemplate* passengerTemplate = nullptr;
  ResourceManager* resources = nullptr;

 private:
  const ObjectTemplate& AddTemplate(const nlohmann::json& json) { return h.AddTemplate(json["name"], json); }

  void AddResources() {
    auto* resources = scene.CreateGameObject("Resources")->AddComponent<ResourceManager>();
    for (int c = 0; c < kColorCount; ++c) {
      ResourceManager::ItemData data;
      data.ItemType = static_cast<ItemTypesEnum>(c);
      data.Material_Customer = CustomerMaterial(c);
      data.Material_Customer_Active = Material{"Active" + std::to_string(c), glm::vec4(1.0f), true};
      data.Material_Bus = Material{"Bus" + std::to_string(c), glm::vec4(1.0f), false};
      resources->ItemList.push_back(data);
    }
    passengerTemplate = &AddTemplate(
        {{"name", "Passenger"},
         {"components", {{{"type", "ItemComponent"}}, {{"type", "Animator"}}, {{"type", "NavMeshAgent"}}}}});
    resources->CustomerTemplate = TemplateRef{"Passenger", passengerTemplate};
    this->resources = resources;
    RebuildBusTemplate();
  }
};

}  // namespace curbside::testing
