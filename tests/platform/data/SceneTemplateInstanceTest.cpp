/*
 * Checks that an entry in a scene file can name a template and override parts of it. The fixture
 * writes a fixed Panel template and the scene text of the test, then loads the whole folder
 * through the engine's template library. One test opens the scene and looks at the placed copy;
 * the other expects loading to fail with messages.
 */
#include <gtest/gtest.h>

#include "platform/data/TemplateLibrary.h"
#include "support/EngineHarness.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

struct SceneTemplateInstance : ::testing::Test {
  testing::EngineHarness h;
  testing::ScratchDir dir;

  // Puts the template in a "templates" subfolder and the scene beside it, so one LoadDirectory
  // call has to find both. Returns false when loading fails, with the reasons in errors.
  bool Load(const std::string& sceneText, DataErrors& errors) {
    std::filesystem::create_directories(dir / "templates");
    testing::ScratchDir::Write(dir / "templates" / "Panel.json",
                               R"({"template": "Panel", "object": {"name": "Panel", "children": [{"name": "Label"}]}})");
    testing::ScratchDir::Write(dir / "scene.json", sceneText);
    return h.E().Templates().LoadDirectory(dir.Path(), errors);
  }
};

TEST_F(SceneTemplateInstance, SceneEntryPlacesACopyOfTheTemplateWithItsOverrides) {
  DataErrors errors;
  ASSERT_TRUE(Load(R"({"scene": "Main", "objects": [
      {"template": "Panel", "name": "Screens", "position": [1, 2, 3], "active": false}]})",
                   errors))
      << errors.Joined();
  ASSERT_TRUE(h.E().scenes().LoadNow("Main"));
  // The override name replaces "Panel", and the lookup works although the object is inactive.
  GameObject* screens = h.E().scenes().ActiveScene()->Find("Screens");
  ASSERT_NE(screens, nullptr);
  EXPECT_FALSE(screens->ActiveSelf());
  EXPECT_EQ(screens->transform().LocalPosition(), glm::vec3(1, 2, 3));
  // The scene text never mentions Label, so it can come only from the template, under the renamed
  // root.
  EXPECT_NE(h.E().scenes().ActiveScene()->Find("Screens/Label"), nullptr);
}

TEST_F(SceneTemplateInstance, UnknownTemplateOrKeyIsAnErrorNamingTheFile) {
  DataErrors errors;
  EXPECT_FALSE(Load(R"({"scene": "Main", "objects": [{"template": "Nope"}, {"template": "Panel", "colour": 1}]})",
                    errors));
  // Two separate mistakes give two messages: loading goes on past the first bad entry and collects
  // the rest.
  ASSERT_EQ(errors.Messages().size(), 2u);
  EXPECT_NE(errors.Messages()[0].find("scene.json"), std::string::npos);
  EXPECT_NE(errors.Messages()[0].find("unknown template \"Nope\""), std::string::npos);
  EXPECT_NE(errors.Messages()[1].find("field 'colour'"), std::string::npos);
}

}  // namespace
}  // namespace curbside
