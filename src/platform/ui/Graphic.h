#pragma once
#include <glm/vec4.hpp>
#include <memory>

#include "platform/scene/Component.h"
#include "platform/ui/InterfaceGraphicMaterial.h"

namespace curbside {

class RectTransform;

// Base of the drawn interface elements (Image, Text): a colour, whether it takes pointer hits,
// and the material it is drawn with. It fills the RectTransform on its object.
class Graphic : public Component {
 public:
  glm::vec4 Color{1.0f};     // linear RGBA, each channel 0..1
  bool RaycastTarget = true;  // hit by the pointer (blocks taps to the scene below)

  RectTransform* Rect() const;

  // The base material (the interface default unless one was set); null resets to the default.
  std::shared_ptr<const InterfaceGraphicMaterial> Material() const;
  void SetMaterial(std::shared_ptr<const InterfaceGraphicMaterial> material);
  // The material to draw with: the base passed through the material modifiers on this object.
  // Built on first use and again after SetMaterialDirty, not on every call.
  std::shared_ptr<const InterfaceGraphicMaterial> MaterialForRendering();
  // Asks for a rebuild, so the modifiers are asked again (after one is enabled or disabled).
  void SetMaterialDirty() { materialDirty_ = true; }

 private:
  std::shared_ptr<const InterfaceGraphicMaterial> material_;
  std::shared_ptr<const InterfaceGraphicMaterial> rendered_;
  bool materialDirty_ = true;
};

}  // namespace curbside
