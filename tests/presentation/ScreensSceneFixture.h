#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/MessageBusStatic.h"
#include "framework/Progression.h"
#include "platform/analytics/RecordingAnalyticsSdk.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/data/TemplateParser.h"
#include "platform/haptics/HeadlessHaptics.h"
#include "platform/scene/Scene.h"
#include "presentation/UIHandler.h"
#include "support/GameHarness.h"

namespace curbside::testing {

// Every event of one type sent on the shared bus while it lives.
template <class E>
class EventProbe {
 public:
  EventProbe() { MessageBusStatic::Bus().Bind<E>(this, &EventProbe::On); }
  ~EventProbe() { MessageBusStatic::Bus().UnBind<E>(this, &EventProbe::On); }
  EventProbe(const EventProbe&) = delete;
  EventProbe& operator=(const EventProbe&) = delete;

  void On(E e) { events.push_back(e); }

  std::vector<E> events;
};

inline void SaveProgress(std::int32_t level, std::int32_t failures = 0, std::int32_t streak = 0) {
  Progression p;
  p.CurrentLevel = level;
  p.FailureCount = failures;
  p.WinStreak = streak;
  Progression::Save(p);
}

// The game's interface template (levels/templates/Screens.json) in a scene with the managers it
// talks to: game manager with its confetti, sound and haptics managers and a main camera. The
// scene is registered by name, so the game manager's reload on Continue and Restart works.
class ScreensScene : public ::testing::Test {
 protected:
  static constexpr const char* kSceneName = "ScreensTest";

  ScreensScene() {
    auto sdk = std::make_unique<RecordingAnalyticsSdk>();
    analytics_ = sdk.get();
    h_.E().SetAnalytics(std::move(sdk));
    DataErrors errors;
    const auto templates = GameHarness::DataDir() / "templates";
    EXPECT_TRUE(h_.E().Templates().LoadTemplateFile(templates / "Screens.json", errors)) << errors.Joined();
    EXPECT_TRUE(h_.E().Templates().LoadTemplateFile(templates / "Analytics.json", errors)) << errors.Joined();
  }

  // handlerFields override the UIHandler's data; withAnalytics adds the analytics root object.
  void DefineScene(const nlohmann::json& handlerFields = nlohmann::json::object(), bool withAnalytics = false) {
    const auto managers = nlohmann::json::parse(R"([
      {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Managers", "components": [{"type": "GameManager", "WinConfettis": "WinConfettis"}]},
      {"name": "WinConfettis", "active": false},
      {"name": "Sound", "components": [{"type": "AudioSource"},
        {"type": "SoundManager", "VictorySound": "Victory", "FailureSound": "Failure"}]},
      {"name": "Haptics", "components": [{"type": "HapticsManager"}]}])");
    SceneDefinition scene;
    scene.name = kSceneName;
    scene.file = "screens-test.json";
    DataErrors errors;
    for (const auto& object : managers) {
      ObjectTemplate root;
      EXPECT_TRUE(TemplateParser(h_.E().Registry(), scene.file).Parse(object, root, errors)) << errors.Joined();
      scene.roots.push_back(std::move(root));
    }
    ObjectTemplate screens = *h_.E().Templates().Find("Screens");
    for (ComponentData& c : screens.components)
      if (c.type == "UIHandler") c.fields.update(handlerFields);
    scene.roots.push_back(std::move(screens));
    if (withAnalytics) scene.roots.push_back(*h_.E().Templates().Find("Analytics"));
    EXPECT_TRUE(h_.E().Templates().ValidateScene(scene, errors)) << errors.Joined();
    h_.E().Templates().AddScene(std::move(scene));
  }

  // Defines the scene when the test has not, loads it and runs its first frame.
  void Start() {
    if (!h_.E().Templates().FindScene(kSceneName)) DefineScene();
    ASSERT_TRUE(h_.E().scenes().LoadNow(kSceneName));
    h_.Frames(1);
  }

  GameObject* Find(const std::string& path) const { return h_.E().scenes().ActiveScene()->Find(path); }
  // Visible: the object and all its parents are active. A missing object is not visible.
  bool Shown(const std::string& path) const {
    const GameObject* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  // Presses as a player can: a button shown by the last press takes presses from the next frame on.
  bool Press(const std::string& operation) {
    h_.Frames(1);
    return h_.E().eventSystem().PressOperation(operation);
  }
  UIHandler* Handler() const { return h_.E().scenes().FindObjectOfType<UIHandler>(); }
  HeadlessHaptics& Haptics() const { return static_cast<HeadlessHaptics&>(h_.E().haptics()); }
  int SoundsPlayed(std::string_view clip) const {
    return static_cast<const HeadlessAudioBackend&>(h_.E().audio().Backend()).CountOf(clip);
  }

  mutable GameHarness h_;
  RecordingAnalyticsSdk* analytics_ = nullptr;
};

}  // namespace curbside::testing
