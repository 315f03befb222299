/*
 * Opens or switches scenes as soon as the component is created, depending on its flags. OnCreated
 * picks one path: nothing, a delayed SwitchScene, or LoadScenes at once. Both paths only file
 * requests with the engine's scene manager.
 */
#include "device/AdditiveSceneLoader.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

void AdditiveSceneLoader::Describe(FieldTable<AdditiveSceneLoader>& t) {
  t.Field("ScenesToLoad", &AdditiveSceneLoader::ScenesToLoad)
      .Field("DisableAutomaticSwitch", &AdditiveSceneLoader::DisableAutomaticSwitch)
      .Field("UseSceneSwitch", &AdditiveSceneLoader::UseSceneSwitch)
      .Field("Delay", &AdditiveSceneLoader::Delay)
      .Field("SingleScene", &AdditiveSceneLoader::SingleScene);
}

void AdditiveSceneLoader::OnCreated() {
  // Checked first, so it overrides UseSceneSwitch as well.
  if (DisableAutomaticSwitch) return;
  if (UseSceneSwitch) {
    Invoke([this] { SwitchScene(); }, Delay);
    return;
  }
  LoadScenes();
}

bool AdditiveSceneLoader::IsOpen(const std::string& name) const {
  const auto scenes = engine().scenes().LoadedScenes();
  return std::any_of(scenes.begin(), scenes.end(), [&](const Scene* s) { return s->Name() == name; });
}

void AdditiveSceneLoader::LoadScenes() {
  // Requested scenes do not count as open until the next frame, so IsOpen alone would miss a
  // repeat. For A, B, A with B already open, A is requested once.
  std::vector<std::string> asked;
  for (const std::string& name : ScenesToLoad) {
    // A scene named twice in the list is opened once, like one that is already open.
    if (IsOpen(name) || std::find(asked.begin(), asked.end(), name) != asked.end()) continue;
    engine().scenes().RequestLoad(name, SceneLoadMode::Additive);
    asked.push_back(name);
  }
}

void AdditiveSceneLoader::SwitchScene() { engine().scenes().RequestLoad(SingleScene, SceneLoadMode::Single); }

}  // namespace curbside
