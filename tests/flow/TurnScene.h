/*
 * Builds a playable level in code for flow tests and records the game events it sends as text. The
 * constructor lays out the fixed objects without running a frame, so stacks, bus stop, dock and
 * tutorial can still join before the level's set-up runs. Begin then steps frames until taps are
 * accepted, and Tap turns a stack's position into a pixel and a mouse click. The remaining helpers
 * read back looks, obstacles, sounds and haptics. EventTrail works separately, through the shared
 * message bus, and hears only what is sent while it exists.
 */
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
#include "flow/TutorialHandler.h"
#include "framework/GameEvents.h"
#include "framework/MessageBusStatic.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/haptics/HeadlessHaptics.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "presentation/HapticsManager.h"
#include "support/GameHarness.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"
#include "transport/DockComponent.h"
#include "transport/DockItemComponent.h"

namespace curbside::testing {

// Every event a turn can send, in the order received: "Completed(3)", "ObjectiveProgress", ...
class EventTrail {
 public:
  // The message bus is shared and outlives this object, so each binding made here needs its
  // matching UnBind in the destructor. Create the trail before the frames whose events matter, as
  // earlier ones are not replayed into it.
  EventTrail() {
    auto& bus = MessageBusStatic::Bus();
    bus.Bind<GameEvents::Completed>(this, &EventTrail::OnCompleted);
    bus.Bind<GameEvents::Failed>(this, &EventTrail::OnFailed);
    bus.Bind<GameEvents::ObjectiveProgress>(this, &EventTrail::OnProgress);
    bus.Bind<GameEvents::RoundEnded>(this, &EventTrail::OnRoundEnded);
    bus.Bind<GameEvents::ItemClicked>(this, &EventTrail::OnItemClicked);
    bus.Bind<GameEvents::Levelnitialized>(this, &EventTrail::OnInitialized);
  }
  ~EventTrail() {
    auto& bus = MessageBusStatic::Bus();
    bus.UnBind<GameEvents::Completed>(this, &EventTrail::OnCompleted);
    bus.UnBind<GameEvents::Failed>(this, &EventTrail::OnFailed);
    bus.UnBind<GameEvents::ObjectiveProgress>(this, &EventTrail::OnProgress);
    bus.UnBind<GameEvents::RoundEnded>(this, &EventTrail::OnRoundEnded);
    bus.UnBind<GameEvents::ItemClicked>(this, &EventTrail::OnItemClicked);
    bus.UnBind<GameEvents::Levelnitialized>(this, &EventTrail::OnInitialized);
  }
  // The bindings are tied to this object's address, so a copy would receive no events of its own.
  EventTrail(const EventTrail&) = delete;
  EventTrail& operator=(const EventTrail&) = delete;

  std::vector<std::string> seen;

 private:
  // Level comes first, then the score, so a test comparing the whole text has to know both.
  void OnCompleted(GameEvents::Completed e) {
    seen.push_back("Completed(" + std::to_string(e.Level) + ", " + std::to_string(e.Score) + ")");
  }
  void OnFailed(GameEvents::Failed e) { seen.push_back("Failed(" + std::to_string(e.Level) + ")"); }
  void OnProgress(GameEvents::ObjectiveProgress) { seen.push_back("ObjectiveProgress"); }
  void OnRoundEnded(GameEvents::RoundEnded) { seen.push_back("RoundEnded"); }
  void OnItemClicked(GameEvents::ItemClicked) { seen.push_back("ItemClicked"); }
  void OnInitialized(GameEvents::Levelnitialized) { seen.push_back("Levelnitialized"); }
};

// A playable level built in code: a walkable floor, a camera looking straight down at the board,
// the resource table with passenger and bus templates, a level handler whose set-up runs at the
// first frame, the input controls and the haptics and sound managers. Stacks stand at cell
// centres (x + 0.5, 0, y + 0.5), usually with a pre-placed colour so the board's colours are
// known whatever the set-up draws. A bus stop, a dock and a tutorial are added on request.
class TurnScene {
 public:
  // Used twice: as the layer number of each stack and, shifted to bit 8 (mask 256), as the
  // resource table's ItemLayer. Both must come from this constant for taps to find stacks.
  static constexpr int kItemLayer = 8;
  // Lies at negative z, clear of cells with y of 0 or more, and still on the floor, which spans x
  // -13 to 17 and z -11 to 19.
  static constexpr glm::vec3 kStop{2.0f, 0.0f, -3.0f};

  TurnScene() : scene(h.NewScene("Level")) {
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->transform().SetPosition({2.0f, 0.0f, 4.0f});
    floor->AddComponent<NavMeshSurface>()->Size = {30.0f, 0.0f, 30.0f};

    GameObject* camera = scene.CreateGameObject("Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({2.0f, 20.0f, 4.0f});
    camera->transform().SetForward({0.0f, -1.0f, 0.0f});
    camera->AddComponent<Camera>();

    AddResources();
    level = scene.CreateGameObject("Level")->AddComponent<LevelHandler>();
    controls = scene.CreateGameObject("Controls")->AddComponent<Controls>();
    haptics = scene.CreateGameObject("Haptics")->AddComponent<HapticsManager>();
    // The clip name given here is the one PickUpSounds counts, so the two strings must change
    // together.
    Spawn({{"name", "Sound"},
           {"components", {{{"type", "AudioSource"}}, {{"type", "SoundManager"}, {"ItemPickUp", "ItemPickUp"}}}}});
  }

  // The board's y becomes world z: cell (2, 3) has its centre at (2.5, 0, 3.5).
  static glm::vec3 CellCentre(int x, int y) { return {x + 0.5f, 0.0f, y + 0.5f}; }

  // A stack of `count` passengers pre-placed with `colour` (None: coloured by the set-up's runs)
  // on cell (x, y), with its tap collider and obstacle.
  ItemContainer* Stack(int x, int y, ItemTypesEnum colour, bool frontRow = false, int count = 4,
                       bool offScreen = false) {
    const glm::vec3 at = CellCentre(x, y);
    nlohmann::json passengers = nlohmann::json::array();
    // The first four passengers take the corners (-0.25, -0.25), (-0.25, 0.25), (0.25, -0.25) and
    // (0.25, 0.25) in x and z. From the fifth on they share the spots of the third and fourth.
    for (int i = 0; i < count; ++i) {
      const float ox = i < 2 ? -0.25f : 0.25f;
      const float oz = i % 2 == 0 ? -0.25f : 0.25f;
      passengers.push_back({{"name", "Passenger"},
                            {"position", {ox, 0.0f, oz}},
                            {"components",
                             {{{"type", "NavMeshAgent"}}, {{"type", "Animator"}}, {{"type", "MeshRenderer"}}, {{"type", "ItemComponent"}}}}});
    }
    // With None, PrePlaced is false, but PrePlacedItemType still gets a real colour name so that
    // the field holds a valid value.
    nlohmann::json stack = {
        {"name", "Stack_" + std::to_string(x) + "_" + std::to_string(y)},
        {"layer", kItemLayer},
        {"position", {at.x, at.y, at.z}},
        {"components",
         {{{"type", "BoxCollider"}, {"Center", {0.0f, 0.5f, 0.0f}}},
          {{"type", "NavMeshObstacle"}},
          {{"type", "ItemContainer"},
           {"ExitGroup", frontRow},
           {"PrePlaced", colour != ItemTypesEnum::None},
           {"PrePlacedItemType", std::string(EnumName(colour == ItemTypesEnum::None ? ItemTypesEnum::Color1_Pink : colour))},
           {"OffScreen", offScreen}}}},
        {"children", passengers}};
    return Spawn(stack)->GetComponent<ItemContainer>();
  }

  // The bus stop; its first bus has `firstBus` and comes at Levelnitialized.
  BusStopComponent* AddBusStop(ItemTypesEnum firstBus, std::int32_t minimumCapacity = 8) {
    // Stored first because RebuildBusTemplate reads it. Call AddBusStop before Begin, since the
    // bus list and template must be in place when the level initialises.
    busCapacity = minimumCapacity;
    RebuildBusTemplate();
    level->BusList = {firstBus};
    GameObject* spawn = scene.CreateGameObject("BusSpawn");
    // Ten units to the left of the stop, at (-8, 0, -3), which is still above the floor.
    spawn->transform().SetPosition(kStop + glm::vec3(-10.0f, 0.0f, 0.0f));
    GameObject* object = scene.CreateGameObject("BusStop");
    object->transform().SetPosition(kStop);
    stop = object->AddComponent<BusStopComponent>();
    stop->BusSpawn = spawn;
    return stop;
  }

  // A dock with one slot of 4 x 2 points beside the stop.
  DockComponent* AddDock(bool fillDocksFully = true) {
    // The path "Dock/Slot" is built from the two object names and appears in both BoundsCollider
    // and DockSlots, so renaming either object means changing both. PointCounts of 4, 2 and 1 give
    // eight points.
    nlohmann::json slot = {{"name", "Slot"},
                           {"position", {-3.0f, 0.0f, -2.0f}},
                           {"components",
                            {{{"type", "BoxCollider"}, {"Size", {2.0f, 0.0f, 1.0f}}},
                             {{"type", "DockItemComponent"}, {"BoundsCollider", "Dock/Slot"}, {"PointCounts", {4, 2, 1}}}}}};
    nlohmann::json dockJson = {
        {"name", "Dock"},
        {"components", {{{"type", "DockComponent"}, {"FillDocksFully", fillDocksFully}, {"DockSlots", {"Dock/Slot"}}}}},
        {"children", {slot}}};
    dock = Spawn(dockJson)->GetComponent<DockComponent>();
    return dock;
  }

  TutorialHandler* AddTutorial(ItemTypesEnum required) {
    auto* tutorial = scene.CreateGameObject("Tutorial")->AddComponent<TutorialHandler>();
    TutorialHandler::TutorialStep step;
    step.ColorRequired = true;
    step.Color = required;
    tutorial->TutorialSteps = {step};
    return tutorial;
  }

  // Runs the set-up and Levelnitialized, then until taps are open (the first bus has parked)
  // and the level is past its first 0.3 s.
  void Begin() {
    // At most 122 frames run in all. The 0.35 s limit leaves a small margin over 0.3 s. A failed
    // ASSERT_TRUE leaves only this function, so the calling test goes on unless it checks for a
    // fatal failure.
    h.Frames(2);
    for (int i = 0; i < 120 && (!controls->ControlsEnabled() || LevelTime() <= 0.35f); ++i) h.Frames(1);
    ASSERT_TRUE(controls->ControlsEnabled());
  }

  // The pixel where a stack's top shows on screen.
  glm::vec2 PixelOf(const ItemContainer& stack) {
    // Aims one unit above the stack's origin, twice the height of its collider's centre.
    const Camera* camera = Camera::Main(h.E());
    const glm::vec3 screen = camera->WorldToScreenPoint(stack.transform().Position() + glm::vec3(0.0f, 1.0f, 0.0f));
    return {screen.x, screen.y};
  }
  // Presses and releases the mouse on `pixel`, seen by the next frame; then runs that frame.
  void TapPixel(glm::vec2 pixel) {
    // Both halves of the click are queued before the single frame, so one call is a complete tap
    // with nothing held over to the next.
    h.E().input().QueueMouseButton(0, true, pixel);
    h.E().input().QueueMouseButton(0, false, pixel);
    h.Frames(1);
  }
  void Tap(const ItemContainer& stack) { TapPixel(PixelOf(stack)); }

  float LevelTime() { return h.E().time().TimeSinceLevelLoad(); }
  // Default vibrations are left out, so the list holds just the requested presets, in the order
  // they were made.
  std::vector<HapticPreset> HapticRequests() {
    std::vector<HapticPreset> out;
    for (const auto& r : static_cast<HeadlessHaptics&>(h.E().haptics()).Requests())
      if (!r.defaultVibration) out.push_back(r.requested);
    return out;
  }
  int PickUpSounds() {
    return static_cast<const HeadlessAudioBackend&>(h.E().audio().Backend()).CountOf("ItemPickUp");
  }
  static std::vector<ItemComponent*> Passengers(const ItemContainer& stack) {
    std::vector<ItemComponent*> out;
    // The result is a snapshot: passengers leaving the stack later stay in it, which lets a test
    // follow them.
    for (const auto& item : stack.Items) out.push_back(item.Get());
    return out;
  }
  static bool ObstacleOn(const ItemContainer& stack) {
    return stack.gameObject().GetComponent<NavMeshObstacle>()->Enabled();
  }
  // Gives names from the resource table, such as "Normal2" or "Active2". The fallback text makes a
  // missing renderer show up in a failed comparison instead of crashing.
  static std::string LookOf(const ItemComponent& passenger) {
    const auto* renderer = passenger.gameObject().GetComponent<MeshRenderer>();
    return renderer ? renderer->material.Name : "(no renderer)";
  }
  // A passenger made from the passenger template, outside any stack.
  ItemComponent* LoosePassenger(ItemTypesEnum colour) {
    // No position or parent is set, and the colour is assigned only after the passenger has been
    // created.
    auto* item = scene.Instantiate(*passengerTemplate)->GetComponent<ItemComponent>();
    item->ItemType = colour;
    return item;
  }

  GameObject* Spawn(const nlohmann::json& object) {
    // The counter gives each spawn its own template name (turn_0, turn_1 and so on), so two
    // objects with the same JSON name do not collide.
    return scene.Instantiate(h.AddTemplate("turn_" + std::to_string(spawned_++), object, "level.json"));
  }

  // Must stay declared before scene: members are initialised in declaration order, and scene is
  // obtained from the harness.
  GameHarness h;
  Scene& scene;
  LevelHandler* level = nullptr;
  Controls* controls = nullptr;
  HapticsManager* haptics = nullptr;
  BusStopComponent* stop = nullptr;
  DockComponent* dock = nullptr;
  ResourceManager* resources = nullptr;
  const ObjectTemplate* passengerTemplate = nullptr;
  std::int32_t busCapacity = 8;

 private:
  // Registers under the JSON's own name, which the TemplateRef made from the result has to repeat.
  const ObjectTemplate& AddTemplate(const nlohmann::json& json) {
    return h.AddTemplate(json["name"], json, "templates.json");
  }

  void AddResources() {
    resources = scene.CreateGameObject("Resources")->AddComponent<ResourceManager>();
    resources->ItemLayer = 1u << kItemLayer;
    // Row c describes the colour whose enum value is c, so a material name's number identifies its
    // colour.
    for (int c = 0; c < kColorCount; ++c) {
      ResourceManager::ItemData data;
      data.ItemType = static_cast<ItemTypesEnum>(c);
      data.Material_Customer.Name = "Normal" + std::to_string(c);
      data.Material_Customer_Active.Name = "Active" + std::to_string(c);
      resources->ItemList.push_back(data);
    }
    passengerTemplate = &AddTemplate(
        {{"name", "Customer"},
         {"components", {{{"type", "NavMeshAgent"}}, {{"type", "Animator"}}, {{"type", "MeshRenderer"}}, {{"type", "ItemComponent"}}}}});
    resources->CustomerTemplate = TemplateRef{"Customer", passengerTemplate};
  }

  void RebuildBusTemplate() {
    resources->BusTemplate =
        TemplateRef{"Bus", &AddTemplate({{"name", "Bus"},
                                         {"components", {{{"type", "BusComponent"}, {"MinimumCapacity", busCapacity}}}}})};
  }

  int spawned_ = 0;
};

}  // namespace curbside::testing
