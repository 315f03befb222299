#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

// When created: opens ScenesToLoad beside the current scene, or, with UseSceneSwitch, switches
// to SingleScene after Delay seconds. Scenes are named as in their files ("scene" of a scene
// file); loads take effect at the start of the next frame.
class AdditiveSceneLoader : public Component {
 public:
  std::vector<std::string> ScenesToLoad;  // opened additively, in order
  bool DisableAutomaticSwitch = false;    // do nothing when created
  bool UseSceneSwitch = false;            // switch to SingleScene instead of opening ScenesToLoad
  float Delay = 0.33f;                    // seconds of scaled time before the switch
  std::string SingleScene;

  static void Describe(FieldTable<AdditiveSceneLoader>& t);

  // Opens every scene of ScenesToLoad that is not open yet.
  void LoadScenes();
  // Replaces every open scene with SingleScene.
  void SwitchScene();

 protected:
  void OnCreated() override;

 private:
  bool IsOpen(const std::string& name) const;
};

}  // namespace curbside
