#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "framework/GameEvents.h"
#include "framework/MessageBusStatic.h"
#include "framework/Progression.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/engine/Time.h"

namespace curbside::testing {

// Notes the frame of every LevelLoaded on the shared bus while it lives.
class LevelLoadedProbe {
 public:
  explicit LevelLoadedProbe(const Time& time) : time_(time) {
    MessageBusStatic::Bus().Bind<GameEvents::LevelLoaded>(this, &LevelLoadedProbe::OnLevelLoaded);
  }
  ~LevelLoadedProbe() { MessageBusStatic::Bus().UnBind<GameEvents::LevelLoaded>(this, &LevelLoadedProbe::OnLevelLoaded); }
  LevelLoadedProbe(const LevelLoadedProbe&) = delete;
  LevelLoadedProbe& operator=(const LevelLoadedProbe&) = delete;

  void OnLevelLoaded(GameEvents::LevelLoaded) { frames.push_back(time_.FrameCount()); }

  std::vector<std::int64_t> frames;

 private:
  const Time& time_;
};

inline void SaveLevel(std::int32_t level) {
  Progression progression;
  progression.CurrentLevel = level;
  Progression::Save(progression);
}

// A scene of one root object carrying the given components, as a scene file would give it, so
// fields are in place before the created hooks run.
inline SceneDefinition OneObjectScene(const std::string& sceneName, const std::string& objectName,
                                      std::vector<ComponentData> components) {
  ObjectTemplate root;
  root.name = objectName;
  root.components = std::move(components);
  SceneDefinition scene;
  scene.name = sceneName;
  scene.file = sceneName + ".json";
  scene.roots.push_back(std::move(root));
  return scene;
}

inline ComponentData Data(const std::string& type, nlohmann::json fields = nlohmann::json::object()) {
  return ComponentData{type, std::move(fields)};
}

}  // namespace curbside::testing
