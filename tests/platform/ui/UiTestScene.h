#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/screen/PixelRect.h"
#include "support/RectNear.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineHarness.h"

namespace curbside::test {

// Anchors, pivot and offsets of one rect, as a designer writes them.
struct RectLayout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f};
};

// A fixed-size rect centred on a canvas-unit offset from the parent's centre.
inline RectLayout Centred(glm::vec2 offset, glm::vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size}; }

// An engine with an empty scene and helpers that build interface objects in code. The screen
// starts at the reference resolution, so one canvas unit is one pixel unless a test changes it.
class UiTest : public ::testing::Test {
 protected:
  UiTest() : scene_(h_.NewScene()) { Screen().SetSize(1080, 1920); }

  curbside::Screen& Screen() { return h_.E().screen(); }
  Input& In() { return h_.E().input(); }
  EventSystem& Events() { return h_.E().eventSystem(); }

  Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
    GameObject* o = scene_.CreateGameObject(name);
    o->AddComponent<RectTransform>();
    auto* canvas = o->AddComponent<Canvas>();
    canvas->SortOrder = sortOrder;
    return canvas;
  }
  RectTransform* MakeRect(const std::string& name, GameObject* parent, const RectLayout& layout) {
    auto* rect = scene_.CreateGameObject(name, parent)->AddComponent<RectTransform>();
    rect->AnchorMin = layout.anchorMin;
    rect->AnchorMax = layout.anchorMax;
    rect->Pivot = layout.pivot;
    rect->AnchoredPosition = layout.position;
    rect->SizeDelta = layout.size;
    return rect;
  }
  template <class C>
  C* Make(const std::string& name, GameObject* parent, const RectLayout& layout) {
    return MakeRect(name, parent, layout)->gameObject().template AddComponent<C>();
  }
  // A button with its image, so the pointer can hit it.
  Button* MakeButton(const std::string& name, GameObject* parent, const RectLayout& layout, const std::string& operation) {
    auto* image = Make<Image>(name, parent, layout);
    auto* button = image->gameObject().AddComponent<Button>();
    button->Operation = operation;
    return button;
  }

  void MouseDown(glm::vec2 at) {
    In().QueueMouseButton(0, true, at);
    h_.Frames(1);
  }
  void MouseUp(glm::vec2 at) {
    In().QueueMouseButton(0, false, at);
    h_.Frames(1);
  }
  void Click(glm::vec2 at) {
    MouseDown(at);
    MouseUp(at);
  }

  testing::EngineHarness h_;
  Scene& scene_;
};

}  // namespace curbside::test
