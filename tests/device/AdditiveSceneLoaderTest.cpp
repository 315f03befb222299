/*
 * Checks which scenes are open after an AdditiveSceneLoader has run. The fixture registers three
 * small scenes by name, spawns a loader from JSON into the current scene, \"Test\", and compares
 * the open scenes by name and order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestScene.h"
#include "platform/data/TemplateLibrary.h"

namespace curbside {
namespace {

class SceneLoader : public test::DeviceTest {
 protected:
  SceneLoader() {
    for (const char* name : {"Extras", "Hud", "Other"}) {
      SceneDefinition scene;
      scene.name = name;
      scene.file = std::string(name) + ".json";
      ObjectTemplate root;
      root.name = std::string(name) + "Root";
      scene.roots.push_back(root);
      E().Templates().AddScene(std::move(scene));
    }
  }

  std::vector<std::string> OpenScenes() const {
    std::vector<std::string> names;
    for (const Scene* s : h_.engine->scenes().LoadedScenes()) names.push_back(s->Name());
    return names;
  }
  // The fields go straight after the type value, so a non-empty string must begin with a comma.
  void Loader(const std::string& fields) {
    Spawn(R"({"name": "Loader", "components": [{"type": "AdditiveSceneLoader")" + fields + "}]}");
  }
};

TEST_F(SceneLoader, OpensEachListedSceneOnceBesideTheCurrentOne) {
  // \"Extras\" is listed twice and \"Test\" is already open, so four entries open two scenes.
  Loader(R"(, "ScenesToLoad": ["Extras", "Test", "Extras", "Hud"])");
  h_.Frames(1);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Test", "Extras", "Hud", "DontDestroyOnLoad"}));
  ASSERT_NE(ActiveScene().Find("Loader"), nullptr) << "the current scene stays";

  // A second loader finds them open.
  Loader(R"(, "ScenesToLoad": ["Hud"])");
  h_.Frames(1);
  EXPECT_EQ(OpenScenes().size(), 4u);
}

TEST_F(SceneLoader, SwitchReplacesTheOpenScenesAfterTheDelay) {
  Loader(R"(, "UseSceneSwitch": true, "Delay": 0.5, "SingleScene": "Other", "ScenesToLoad": ["Extras"])");
  // 0.4 s is short of the 0.5 s delay; the next 0.2 s pass it. \"Extras\" must stay closed,
  // because the switch uses SingleScene and not the list.
  h_.Seconds(0.4);
  EXPECT_EQ(ActiveScene().Name(), "Test");
  h_.Seconds(0.2);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Other", "DontDestroyOnLoad"}));
}

TEST_F(SceneLoader, DisabledAutomaticSwitchDoesNothingEvenWithTheSwitchChosen) {
  Loader(R"(, "DisableAutomaticSwitch": true, "UseSceneSwitch": true, "Delay": 0.1, "SingleScene": "Other",
      "ScenesToLoad": ["Extras"])");
  // Ten times the delay, so a switch that was merely late would show.
  h_.Seconds(1);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Test", "DontDestroyOnLoad"}));
}

}  // namespace
}  // namespace curbside
