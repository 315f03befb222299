/*
 * Tests what StartupHandler does when its object enters a scene: it hands a shader collection to
 * the quality settings for warming up and sets the tutorial key to 0. Two tests spawn it and look
 * at the log, the shader lists and the store after a frame; the last stops at validation and
 * instantiates nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestScene.h"
#include "device/StartupHandler.h"

namespace curbside {
namespace {

class Startup : public test::DeviceTest {};

TEST_F(Startup, WarmsUpTheCollectionAndResetsTheTutorialKey) {
  // A value other than 0 shows that the key is really written; the default of -1 in the read below
  // tells a missing key from a stored 0.
  h_.store.SetInt(StartupHandler::kTutorialKey, 4);
  Spawn(R"({"name": "Startup", "components": [{"type": "StartupHandler",
      "WarmupShaderCollection": {"Name": "GameShaders", "Shaders": ["lit", "outline", "shadow depth"]}}]})");
  h_.Frames(1);
  EXPECT_EQ(h_.log->Texts(), (std::vector<std::string>{"Warming up 3 shaders"}));
  EXPECT_EQ(E().quality().TakeShadersToWarmUp(), (std::vector<std::string>{"lit", "outline", "shadow depth"}));
  EXPECT_EQ(h_.store.GetInt(StartupHandler::kTutorialKey, -1), 0);
}

TEST_F(Startup, WithoutACollectionOnlyTheTutorialKeyIsWritten) {
  // A field left out and an explicit null must behave alike.
  for (const char* json : {R"({"name": "Startup", "components": [{"type": "StartupHandler"}]})",
                           R"({"name": "Startup", "components": [{"type": "StartupHandler", "WarmupShaderCollection": null}]})"}) {
    // Seeded again on each pass, as the previous one left 0 behind.
    h_.store.SetInt(StartupHandler::kTutorialKey, 4);
    Spawn(json);
    h_.Frames(1);
    EXPECT_FALSE(h_.log->Contains("Warming up")) << json;
    EXPECT_TRUE(E().quality().WarmedUpShaders().empty()) << json;
    EXPECT_EQ(h_.store.GetInt(StartupHandler::kTutorialKey, -1), 0) << json;
  }
}

TEST_F(Startup, CollectionWithAWrongFieldIsADataError) {
  DataErrors errors;
  ObjectTemplate tpl;
  // Parsing accepts the string given for Shaders; the wrong type is found by ValidateTemplate,
  // which knows the component's fields.
  ASSERT_TRUE(TemplateParser(E().Registry(), "scene.json")
                  .Parse(nlohmann::json::parse(R"({"name": "Startup", "components": [{"type": "StartupHandler",
                      "WarmupShaderCollection": {"Name": "GameShaders", "Shaders": "lit"}}]})"),
                         tpl, errors));
  EXPECT_FALSE(E().Templates().ValidateTemplate(tpl, errors));
  EXPECT_NE(errors.Joined().find("WarmupShaderCollection.Shaders"), std::string::npos) << errors.Joined();
  EXPECT_NE(errors.Joined().find("scene.json"), std::string::npos) << errors.Joined();
}

}  // namespace
}  // namespace curbside
