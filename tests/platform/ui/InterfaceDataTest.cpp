/*
 * Builds interface objects from JSON and checks that the fields reach the components and the
 * layout. The text goes through the parser, then template validation, then instantiation into the
 * scene. Bad field values stop it with collected errors, while a canvas with an unusable reference
 * size is still created and falls back at run time with a log message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/PlatformComponents.h"
#include "platform/data/TemplateParser.h"
#include "UiTestScene.h"

namespace curbside {
namespace {

using test::RectNear;

class InterfaceData : public test::UiTest {
 protected:
  // The parser looks up component types in the registry, so they are registered before any test
  // calls Spawn.
  InterfaceData() { RegisterPlatformComponents(h_.E().Registry()); }

  // Parses and validates; the instance when both pass, else null with the errors kept.
  GameObject* Spawn(const nlohmann::json& object) {
    ObjectTemplate tpl;
    // Validation is skipped when parsing fails, since the template may then be incomplete. Both
    // steps add to errors_, which the tests print or search.
    if (!TemplateParser(h_.E().Registry(), "ui.json").Parse(object, tpl, errors_) ||
        !h_.E().Templates().ValidateTemplate(tpl, errors_))
      return nullptr;
    // The object needs a "name" string, as the template is stored under it. The template is moved
    // into the store and must not be used here afterwards.
    return scene_.Instantiate(h_.E().Templates().Add(object["name"], std::move(tpl)));
  }

  DataErrors errors_;
};

TEST_F(InterfaceData, InterfaceComponentsReadTheirFieldsFromData) {
  const auto data = nlohmann::json::parse(R"({
    "name": "Canvas",
    "components": [{"type": "RectTransform"},
                   {"type": "Canvas", "SortOrder": 3, "ReferenceResolution": [540, 960], "MatchWidthOrHeight": 1}],
    "children": [{
      "name": "RestartButton",
      "components": [
        {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 0], "Pivot": [0.5, 0],
         "AnchoredPosition": [0, 40], "SizeDelta": [-40, 100]},
        {"type": "Image", "Color": [1, 0.5, 0, 1], "Sprite": "ButtonBack", "RaycastTarget": true},
        {"type": "Button", "Operation": "restart", "Interactable": false}],
      "children": [{
        "name": "Label",
        "components": [{"type": "RectTransform"},
                       {"type": "Text", "Content": "Try again", "FontSize": 48, "Alignment": "UpperLeft",
                        "Color": [0, 0, 0, 1]}]}]}]})");
  GameObject* root = Spawn(data);
  ASSERT_NE(root, nullptr) << errors_.Joined();

  auto* canvas = root->GetComponent<Canvas>();
  EXPECT_EQ(canvas->SortOrder, 3);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f) << "1920 pixels high over 960 units";
  GameObject* button = scene_.Find("Canvas/RestartButton");
  ASSERT_NE(button, nullptr);
  // At 2 pixels per unit the canvas is 540 units wide. The stretched button is 540 - 40 = 500
  // units wide and centred, so it starts at 20 units. That gives x 40 and width 1000 in pixels,
  // with y 40 and height 100 doubled to 80 and 200.
  EXPECT_TRUE(RectNear(button->GetComponent<RectTransform>()->ScreenRect(), {40, 80, 1000, 200}));
  EXPECT_EQ(button->GetComponent<Image>()->Sprite, "ButtonBack");
  EXPECT_EQ(button->GetComponent<Image>()->Color, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(button->GetComponent<Button>()->Operation, "restart");
  EXPECT_FALSE(button->GetComponent<Button>()->Interactable);
  auto* label = scene_.Find("Canvas/RestartButton/Label")->GetComponent<Text>();
  EXPECT_EQ(label->Content, "Try again");
  EXPECT_EQ(label->Alignment, TextAlignment::UpperLeft);
  // Font sizes are in canvas units as well: 48 units at scale 2 make 96 pixels.
  EXPECT_FLOAT_EQ(label->PixelFontSize(), 96.0f);
}

TEST_F(InterfaceData, UnknownAlignmentNameIsReportedWithItsField) {
  const auto data = nlohmann::json::parse(R"({
    "name": "Caption",
    "components": [{"type": "RectTransform"}, {"type": "Text", "Alignment": "Centre"}]})");
  EXPECT_EQ(Spawn(data), nullptr);
  const std::string errors = errors_.Joined();
  // Looks for the source name, the field and the rejected value separately, so the wording around
  // them can change without breaking the test.
  EXPECT_NE(errors.find("ui.json"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Alignment"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Centre"), std::string::npos) << errors;
}

TEST_F(InterfaceData, CanvasWithAnImpossibleReferenceSaysSoAndDrawsOnePixelPerUnit) {
  const auto data = nlohmann::json::parse(R"({
    "name": "Broken", "components": [{"type": "Canvas", "ReferenceResolution": [0, 1920]}]})");
  GameObject* root = Spawn(data);
  // The zero width passes validation, so the object exists. The canvas itself has to handle it,
  // because scaling by the screen width over a reference of 0 would divide by zero.
  ASSERT_NE(root, nullptr) << errors_.Joined();
  EXPECT_FLOAT_EQ(root->GetComponent<Canvas>()->ScaleFactor(), 1.0f);
  EXPECT_TRUE(h_.log->Contains("Canvas: ReferenceResolution must be positive on Broken; drawing at one pixel per unit"));
}

}  // namespace
}  // namespace curbside
