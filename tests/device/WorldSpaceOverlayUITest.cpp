#include <gtest/gtest.h>

#include <memory>

#include "DeviceTestScene.h"
#include "device/WorldSpaceOverlayUI.h"
#include "platform/desktop/SceneDrawList.h"
#include "platform/ui/Image.h"

namespace curbside {
namespace {

class OverlayMaterial : public test::DeviceTest {
 protected:
  OverlayMaterial() {
    auto material = std::make_shared<InterfaceGraphicMaterial>("Badge");
    material->SetInt(WorldSpaceOverlayUI::PropertyID(), static_cast<int>(DepthCompare::LessEqual));
    base_ = material;
    canvas_ = Spawn(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]})");
  }

  Image* Badge(const char* name, const char* comparison) {
    GameObject* o = Spawn(std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "WorldSpaceOverlayUI", "comparison": ")" + comparison + R"("}]})", canvas_);
    auto* image = o->GetComponent<Image>();
    image->SetMaterial(base_);
    return image;
  }

  std::shared_ptr<const InterfaceGraphicMaterial> base_;
  GameObject* canvas_ = nullptr;
};

TEST_F(OverlayMaterial, GraphicIsDrawnWithAPrivateCopyCarryingTheDepthTest) {
  Image* image = Badge("Badge", "Always");
  auto drawn = image->MaterialForRendering();
  ASSERT_NE(drawn, base_);
  EXPECT_EQ(drawn->Name(), "Badge CustomZTestUI");
  EXPECT_TRUE(drawn->HiddenAndNotSaved());
  EXPECT_EQ(drawn->DepthTest(), DepthCompare::Always);
  EXPECT_EQ(drawn->GetInt(WorldSpaceOverlayUI::PropertyID()), 8);
  EXPECT_EQ(base_->DepthTest(), DepthCompare::LessEqual) << "the shared material is untouched";
  EXPECT_FALSE(base_->HiddenAndNotSaved());
}

TEST_F(OverlayMaterial, TwoGraphicsSharingOneBaseMaterialGetSeparateCopies) {
  auto first = Badge("First", "Always")->MaterialForRendering();
  auto second = Badge("Second", "Greater")->MaterialForRendering();
  EXPECT_NE(first, second);
  EXPECT_EQ(first->DepthTest(), DepthCompare::Always);
  EXPECT_EQ(second->DepthTest(), DepthCompare::Greater);
}

TEST_F(OverlayMaterial, CopyIsMadeOnceAndDisablingHandsBackTheBaseMaterial) {
  Image* image = Badge("Badge", "Always");
  auto overlay = image->gameObject().GetComponent<WorldSpaceOverlayUI>();
  auto copy = image->MaterialForRendering();

  // A new base material later is not picked up: the first copy stays.
  image->SetMaterial(std::make_shared<InterfaceGraphicMaterial>("Other"));
  EXPECT_EQ(image->MaterialForRendering(), copy);
  EXPECT_EQ(copy->Name(), "Badge CustomZTestUI");

  overlay->SetEnabled(false);
  EXPECT_EQ(image->MaterialForRendering()->Name(), "Other") << "disabling asks the graphic to rebuild";
  overlay->SetEnabled(true);
  EXPECT_EQ(image->MaterialForRendering(), copy);
}

// A 2 x 1 world-unit sign 5 units ahead: a badge that shows over the scene, a plain backdrop and
// a caption with a depth test of its own, and a screen overlay beside it.
constexpr const char* kSign = R"({"name": "Sign", "position": [0, 1, 5], "scale": [0.01, 0.01, 0.01],
  "components": [{"type": "RectTransform", "SizeDelta": [200, 100]}, {"type": "Canvas", "RenderMode": "WorldSpace"}],
  "children": [
    {"name": "Badge", "components": [{"type": "RectTransform", "AnchoredPosition": [-50, 0], "SizeDelta": [80, 80]},
      {"type": "Image", "Sprite": "Circle"}, {"type": "WorldSpaceOverlayUI"}]},
    {"name": "Backdrop", "components": [{"type": "RectTransform", "AnchoredPosition": [50, 0], "SizeDelta": [80, 80]},
      {"type": "Image"}]},
    {"name": "Caption", "components": [{"type": "RectTransform", "AnchoredPosition": [50, 0], "SizeDelta": [80, 40]},
      {"type": "Text", "Content": "BUS", "FontSize": 30}, {"type": "WorldSpaceOverlayUI", "comparison": "Greater"}]}
  ]})";

TEST_F(OverlayMaterial, TheDepthTestReachesTheRenderersDrawListOfAWorldSpaceCanvas) {
  MainCamera();
  GameObject* sign = Spawn(kSign);
  // The overlay canvas of the fixture holds a graphic too: it is the screen drawer's, not the scene's.
  Badge("OnScreen", "Always");
  h_.Frames(1);

  auto items = SceneDrawList::CollectInterface(E());
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].depth, DepthCompare::Always) << "the badge shows over the meshes";
  EXPECT_EQ(items[1].depth, DepthCompare::LessEqual) << "a plain graphic is hidden by what stands in front";
  EXPECT_EQ(items[2].depth, DepthCompare::Greater);
  EXPECT_EQ(items[0].kind, OverlayItem::Kind::Sprite);
  EXPECT_EQ(items[0].sprite, "Circle");
  EXPECT_EQ(items[2].kind, OverlayItem::Kind::Text);
  EXPECT_EQ(items[2].text, "BUS");
  // The badge's quad fills its rect on the sign: 0.8 world units wide, left of the sign's centre.
  const glm::vec3 low(items[0].model * glm::vec4(-items[0].size * 0.5f, 0, 1));
  const glm::vec3 high(items[0].model * glm::vec4(items[0].size * 0.5f, 0, 1));
  EXPECT_NEAR(glm::distance(low, glm::vec3(-0.9f, 0.6f, 5)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(high, glm::vec3(-0.1f, 1.4f, 5)), 0.0f, 1e-4f);

  // Switched off, the component hands the graphic back its base material and the canvas's test.
  GameObject* badge = sign->Children()[0];
  badge->GetComponent<WorldSpaceOverlayUI>()->SetEnabled(false);
  items = SceneDrawList::CollectInterface(E());
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].depth, DepthCompare::LessEqual);
}

}  // namespace
}  // namespace curbside
