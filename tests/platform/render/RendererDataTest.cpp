/*
 * Follows renderer components from JSON text to live objects, and checks blend shape weights
 * directly. Spawn takes text through parsing, the template store, validation and instantiation,
 * all using the harness's component registry. Field names inside a material are checked at
 * validation rather than at parsing, so a test for bad data has to go through both steps.
 */
#include <gtest/gtest.h>

#include "platform/PlatformComponents.h"
#include "platform/data/DataErrors.h"
#include "platform/data/TemplateParser.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

class RendererDataTest : public ::testing::Test {
 protected:
  // Component types have to be registered before a test parses, since the parser is given this
  // registry.
  RendererDataTest() { RegisterPlatformComponents(h.E().Registry()); }

  GameObject* Spawn(const std::string& text) {
    ObjectTemplate tpl;
    DataErrors errors;
    // EXPECT is used because ASSERT returns without a value and cannot be used in a function that
    // returns a pointer.
    EXPECT_TRUE(TemplateParser(h.E().Registry(), "passenger.json").Parse(nlohmann::json::parse(text), tpl, errors))
        << errors.Joined();
    const ObjectTemplate& added = h.E().Templates().Add("Passenger", tpl);
    EXPECT_TRUE(h.E().Templates().ValidateTemplate(added, errors)) << errors.Joined();
    // Instantiates the stored template, the same one that was just validated, rather than the
    // local tpl.
    return h.NewScene().Instantiate(added);
  }

  testing::EngineHarness h;
};

TEST_F(RendererDataTest, DataWritesMaterialsInline) {
  GameObject* object = Spawn(R"({"name": "Passenger", "components": [
    {"type": "MeshRenderer", "Mesh": "Cylinder",
     "material": {"Name": "PinkCustomer", "Color": [1, 0.4, 0.7, 1], "Highlighted": false}},
    {"type": "SkinnedMeshRenderer", "BlendShapeWeights": [25],
     "Materials": [{"Name": "Glass"}, {"Name": "BlueBus", "Color": [0, 0, 1, 1], "Highlighted": true}]}]})");

  auto* mesh = object->GetComponent<MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->Mesh, "Cylinder");
  EXPECT_EQ(mesh->material, (Material{"PinkCustomer", {1.0f, 0.4f, 0.7f, 1.0f}, false}));

  auto* skinned = object->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skinned, nullptr);
  ASSERT_EQ(skinned->Materials.size(), 2u);
  // Only the name was given, so the colour stays white and the highlight off.
  EXPECT_EQ(skinned->Materials[0], (Material{"Glass", {1.0f, 1.0f, 1.0f, 1.0f}, false}));
  EXPECT_EQ(skinned->Materials[1], (Material{"BlueBus", {0.0f, 0.0f, 1.0f, 1.0f}, true}));
  EXPECT_EQ(skinned->GetBlendShapeWeight(0), 25.0f);
}

TEST_F(RendererDataTest, AMisspelledMaterialFieldIsReportedWithItsPath) {
  ObjectTemplate tpl;
  DataErrors errors;
  ASSERT_TRUE(TemplateParser(h.E().Registry(), "passenger.json")
                  .Parse(nlohmann::json::parse(R"({"name": "Passenger", "components": [
                    {"type": "MeshRenderer", "material": {"Colour": [1, 1, 1, 1]}}]})"),
                         tpl, errors));
  // Parsing accepted the unknown key, so validation is what must reject it. The message has to
  // name the nested path, not just the component.
  EXPECT_FALSE(h.E().Templates().ValidateTemplate(h.E().Templates().Add("Passenger", tpl), errors));
  EXPECT_NE(errors.Joined().find("material.Colour"), std::string::npos) << errors.Joined();
}

// Writing index 2 of an empty list fills 0 and 1 with zero. A negative write is ignored, and reads
// outside the list return zero without an error.
TEST(SkinnedMeshRenderer, BlendShapeWeightsGrowOnWriteAndReadZeroOutsideTheList) {
  SkinnedMeshRenderer renderer;
  EXPECT_EQ(renderer.GetBlendShapeWeight(0), 0.0f);
  renderer.SetBlendShapeWeight(2, 40.0f);
  EXPECT_EQ(renderer.BlendShapeWeights, (std::vector<float>{0.0f, 0.0f, 40.0f}));
  renderer.SetBlendShapeWeight(-1, 10.0f);
  EXPECT_EQ(renderer.BlendShapeWeights.size(), 3u);
  EXPECT_EQ(renderer.GetBlendShapeWeight(-1), 0.0f);
  EXPECT_EQ(renderer.GetBlendShapeWeight(3), 0.0f);
}

}  // namespace
}  // namespace curbside
