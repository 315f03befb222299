/*
 * Keeps a graphic's base material and a cached result of passing it through the modifiers on its
 * object. SetMaterial marks the cache dirty, and the next MaterialForRendering call rebuilds it.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/InterfaceMaterialModifier.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

RectTransform* Graphic::Rect() const { return gameObject().GetComponent<RectTransform>(); }

std::shared_ptr<const InterfaceGraphicMaterial> Graphic::Material() const {
  return material_ ? material_ : InterfaceGraphicMaterial::Default();
}

void Graphic::SetMaterial(std::shared_ptr<const InterfaceGraphicMaterial> material) {
  material_ = std::move(material);
  SetMaterialDirty();
}

std::shared_ptr<const InterfaceGraphicMaterial> Graphic::MaterialForRendering() {
  if (!materialDirty_ && rendered_) return rendered_;
  auto current = Material();
  // Each modifier receives the previous one's result, so component order matters.
  for (const auto& component : gameObject().Components()) {
    auto* modifier = dynamic_cast<InterfaceMaterialModifier*>(component.get());
    if (modifier && component->IsActiveAndEnabled()) current = modifier->GetModifiedMaterial(current);
  }
  // A chain that ends in null falls back to the base.
  rendered_ = current ? current : Material();
  materialDirty_ = false;
  return rendered_;
}

}  // namespace curbside
