#include <gtest/gtest.h>

#include <memory>

#include "DeviceTestScene.h"
#include "device/WorldSpaceOverlayUI.h"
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

}  // namespace
}  // namespace curbside
