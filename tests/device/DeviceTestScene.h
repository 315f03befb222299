#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "device/SafeAreaHelper.h"
#include "platform/data/TemplateParser.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/screen/PixelRect.h"
#include "support/RectNear.h"
#include "support/GameHarness.h"

namespace curbside::test {

// An empty scene on an engine with every component registered, and a way to build objects from
// the same JSON the scene files use, so components see their data fields in their created hook.
class DeviceTest : public ::testing::Test {
 protected:
  DeviceTest() {
    h_.NewScene();
    SafeAreaHelper::ResetSharedState();
  }
  ~DeviceTest() override { SafeAreaHelper::ResetSharedState(); }

  Engine& E() { return h_.E(); }
  Scene& ActiveScene() { return *E().scenes().ActiveScene(); }

  // Parses, validates and instantiates one object tree; null (with a test failure) on bad data.
  GameObject* Spawn(const std::string& json, GameObject* parent = nullptr) {
    DataErrors errors;
    ObjectTemplate tpl;
    const bool parsed = TemplateParser(E().Registry(), "device-test.json").Parse(nlohmann::json::parse(json), tpl, errors);
    if (!parsed || !E().Templates().ValidateTemplate(tpl, errors)) {
      ADD_FAILURE() << errors.Joined();
      return nullptr;
    }
    return ActiveScene().Instantiate(tpl, parent);
  }

  // A main camera at `position` looking along `forward`.
  GameObject* MainCamera(glm::vec3 position = glm::vec3(0.0f), glm::vec3 forward = {0, 0, 1}) {
    GameObject* camera = Spawn(R"({"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]})");
    camera->transform().SetPosition(position);
    camera->transform().SetForward(forward);
    return camera;
  }

  testing::GameHarness h_;
};

}  // namespace curbside::test
