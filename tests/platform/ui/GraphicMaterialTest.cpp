/*
 * Checks how a graphic arrives at the material it is drawn with. The graphic starts from its own
 * material or the shared default, passes it through the enabled modifier components on its object,
 * and keeps the result until it is marked dirty. The test modifier counts its calls and appends to
 * the name, so both the caching and the order of the chain can be read from the outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/InterfaceGraphicMaterial.h"
#include "platform/ui/InterfaceMaterialModifier.h"
#include "UiTestScene.h"

namespace curbside {
namespace {

using test::Centred;

// Copies the base material once, like an overlay that wants its own depth test.
class DepthOverride : public Component, public InterfaceMaterialModifier {
 public:
  std::string suffix = " Copy";
  DepthCompare depth = DepthCompare::LessEqual;
  int calls = 0;

  std::shared_ptr<const InterfaceGraphicMaterial> GetModifiedMaterial(
      std::shared_ptr<const InterfaceGraphicMaterial> base) override {
    ++calls;
    // The base may be the default shared by other graphics, so the change is made on a copy.
    auto copy = std::make_shared<InterfaceGraphicMaterial>(*base);
    copy->SetName(base->Name() + suffix);
    copy->SetInt(InterfaceGraphicMaterial::PropertyToId(InterfaceGraphicMaterial::kDepthTestModeProperty),
                 static_cast<int>(depth));
    return copy;
  }
};

class GraphicMaterial : public test::UiTest {
 protected:
  GraphicMaterial() { image_ = Make<Image>("Icon", &MakeCanvas("Canvas")->gameObject(), Centred({0, 0}, {50, 50})); }
  Image* image_ = nullptr;
};

TEST_F(GraphicMaterial, WithoutModifiersAGraphicDrawsWithTheSharedOverlayDefault) {
  auto material = image_->MaterialForRendering();
  // Compares pointers: the graphic gets the shared instance itself, not an equal copy.
  EXPECT_EQ(material, InterfaceGraphicMaterial::Default());
  EXPECT_EQ(material->DepthTest(), DepthCompare::Always);
}

TEST_F(GraphicMaterial, ModifierIsAskedOnceUntilTheMaterialIsMarkedDirty) {
  auto* modifier = image_->gameObject().AddComponent<DepthOverride>();
  auto first = image_->MaterialForRendering();
  EXPECT_EQ(first->Name(), "Default Interface Material Copy");
  EXPECT_EQ(first->DepthTest(), DepthCompare::LessEqual);
  EXPECT_EQ(InterfaceGraphicMaterial::Default()->DepthTest(), DepthCompare::Always) << "the base is not touched";
  // Same pointer as before, so the result was kept. Two requests leave the call count at 1, and
  // the next one after SetMaterialDirty brings it to 2.
  EXPECT_EQ(image_->MaterialForRendering(), first);
  EXPECT_EQ(modifier->calls, 1);

  image_->SetMaterialDirty();
  image_->MaterialForRendering();
  EXPECT_EQ(modifier->calls, 2);

  modifier->SetEnabled(false);
  image_->SetMaterialDirty();
  EXPECT_EQ(image_->MaterialForRendering(), InterfaceGraphicMaterial::Default()) << "disabled modifiers are skipped";
}

TEST_F(GraphicMaterial, ModifiersChainInComponentOrderFromTheGraphicsOwnBase) {
  auto base = std::make_shared<InterfaceGraphicMaterial>("Glow");
  image_->SetMaterial(base);
  // This modifier keeps its LessEqual depth. The second one receives the "Glow A" copy, appends "
  // B" and overwrites the depth with Greater, so the last modifier decides.
  image_->gameObject().AddComponent<DepthOverride>()->suffix = " A";
  auto* second = image_->gameObject().AddComponent<DepthOverride>();
  second->suffix = " B";
  second->depth = DepthCompare::Greater;

  auto material = image_->MaterialForRendering();
  EXPECT_EQ(material->Name(), "Glow A B");
  EXPECT_EQ(material->DepthTest(), DepthCompare::Greater);
}

TEST(InterfaceGraphicMaterialTest, PropertyNamesMapToStableDistinctIds) {
  const int depth = InterfaceGraphicMaterial::PropertyToId("_DepthTestMode");
  const int other = InterfaceGraphicMaterial::PropertyToId("_SomeOtherProperty");
  EXPECT_EQ(InterfaceGraphicMaterial::PropertyToId("_DepthTestMode"), depth);
  EXPECT_NE(depth, other);
  EXPECT_GE(other, 1);

  InterfaceGraphicMaterial m("M");
  // A property that was not set reads as empty, which can be told apart from a stored 0.
  EXPECT_FALSE(m.GetInt(other).has_value());
  // The depth test is stored as a plain integer, so reading it has to cope with a number that
  // matches no DepthCompare value.
  m.SetInt(depth, 42);
  EXPECT_EQ(m.DepthTest(), DepthCompare::Always) << "out-of-range values read as Always";
  m.SetInt(depth, 3);
  InterfaceGraphicMaterial copy(m);
  // The copy owns its values: setting 5 on it leaves the original at 3. DepthOverride relies on
  // this when it copies the base.
  copy.SetInt(depth, 5);
  EXPECT_EQ(m.DepthTest(), DepthCompare::Equal);
  EXPECT_EQ(copy.DepthTest(), DepthCompare::Greater);
}

}  // namespace
}  // namespace curbside
