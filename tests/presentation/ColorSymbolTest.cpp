/*
 * Checks that a passenger's symbol sprite follows both the passenger's colour and the player's
 * symbol setting. The tests change the item type or the setting, run one frame and read the
 * sprite's visibility and name. The symbol names come from the resource table that the fixture
 * fills.
 */
#include "presentation/ColorSymbol.h"

#include <gtest/gtest.h>

#include "board/ResourceManager.h"
#include "flow/ItemComponent.h"
#include "framework/ColorSymbolSetting.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

// A resource table where pink and blue have symbols and yellow has none, and one passenger
// with a symbol sprite on its head.
class ColorSymbolTest : public ::testing::Test {
 protected:
  // The symbol sits on a child object while the colour belongs to the parent's ItemComponent, so
  // the component under test has to find its owner through the hierarchy.
  ColorSymbolTest() : scene_(h_.NewScene()) {
    auto* resources = scene_.CreateGameObject("Resources")->AddComponent<ResourceManager>();
    resources->ItemList = {{ItemTypesEnum::Color1_Pink, {}, {}, {}, "Symbol.Circle"},
                           {ItemTypesEnum::Color2_Blue, {}, {}, {}, "Symbol.Square"},
                           {ItemTypesEnum::Color3_Yellow, {}, {}, {}, ""}};
    GameObject* passenger = scene_.CreateGameObject("Customer");
    item_ = passenger->AddComponent<ItemComponent>();
    GameObject* head = scene_.CreateGameObject("Symbol");
    head->SetParent(passenger);
    sprite_ = head->AddComponent<SpriteRenderer>();
    head->AddComponent<ColorSymbol>();
  }

  testing::GameHarness h_;
  Scene& scene_;
  ItemComponent* item_ = nullptr;
  SpriteRenderer* sprite_ = nullptr;
};

TEST_F(ColorSymbolTest, ShowsTheSymbolOfTheOwnersColourOnlyWhileTheSettingIsOn) {
  item_->ItemType = ItemTypesEnum::Color1_Pink;
  h_.Frames(1);
  EXPECT_FALSE(sprite_->IsVisible()) << "off by default";

  ColorSymbolSetting::Set(true);
  h_.Frames(1);
  EXPECT_TRUE(sprite_->IsVisible());
  EXPECT_EQ(sprite_->Sprite, "Symbol.Circle");

  // A pooled passenger takes another colour on reuse.
  item_->ItemType = ItemTypesEnum::Color2_Blue;
  // Neither the object nor the setting was switched in between, so a symbol chosen once at
  // start-up would still be the circle here.
  h_.Frames(1);
  EXPECT_TRUE(sprite_->IsVisible());
  EXPECT_EQ(sprite_->Sprite, "Symbol.Square");

  ColorSymbolSetting::Set(false);
  h_.Frames(1);
  EXPECT_FALSE(sprite_->IsVisible());
}

TEST_F(ColorSymbolTest, NoSymbolForAnUncolouredPassengerOrAColourWithoutOne) {
  // With the setting on, a hidden sprite can be due only to the colour.
  ColorSymbolSetting::Set(true);
  // Three different ways to have no symbol: no colour at all, a colour whose row names no symbol,
  // and a colour without a row in the table.
  for (ItemTypesEnum type : {ItemTypesEnum::None, ItemTypesEnum::Color3_Yellow, ItemTypesEnum::Color6_X}) {
    item_->ItemType = type;
    h_.Frames(1);
    EXPECT_FALSE(sprite_->IsVisible()) << static_cast<int>(type);
  }
}

}  // namespace
}  // namespace curbside
