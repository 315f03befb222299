/*
 * Swaps the graphic's material for a private copy with its own depth test. Enabling or disabling
 * marks the graphic's material dirty, and GetModifiedMaterial supplies the copy when the graphic
 * asks.
 */
#include "device/WorldSpaceOverlayUI.h"

#include <fmt/format.h>

#include "platform/data/FieldCodec.h"
#include "platform/ui/Graphic.h"

namespace curbside {

std::optional<int> WorldSpaceOverlayUI::_propertyID;

void WorldSpaceOverlayUI::Describe(FieldTable<WorldSpaceOverlayUI>& t) {
  t.Field("comparison", &WorldSpaceOverlayUI::comparison);
}

int WorldSpaceOverlayUI::PropertyID() {
  if (!_propertyID) _propertyID = InterfaceGraphicMaterial::PropertyToId(InterfaceGraphicMaterial::kDepthTestModeProperty);
  return *_propertyID;
}

void WorldSpaceOverlayUI::OnCreated() { m_Graphic = gameObject().GetComponent<Graphic>(); }

void WorldSpaceOverlayUI::OnEnabled() { SetDirty(); }

void WorldSpaceOverlayUI::OnDisabled() { SetDirty(); }

void WorldSpaceOverlayUI::SetDirty() {
  if (Graphic* graphic = m_Graphic.Get()) graphic->SetMaterialDirty();
}

std::shared_ptr<const InterfaceGraphicMaterial> WorldSpaceOverlayUI::GetModifiedMaterial(
    std::shared_ptr<const InterfaceGraphicMaterial> baseMaterial) {
  // Once the copy exists, baseMaterial is no longer looked at. Before that, a null base is handed
  // back as it is and the next call tries again.
  if (!m_RenderMaterial) {
    if (!baseMaterial) return baseMaterial;
    m_RenderMaterial = std::make_shared<InterfaceGraphicMaterial>(*baseMaterial);
    m_RenderMaterial->SetName(fmt::format("{0} CustomZTestUI", baseMaterial->Name()));
    m_RenderMaterial->SetHiddenAndNotSaved(true);
  }
  // Set on every call, not just when copying, so a changed comparison reaches the existing copy
  // the next time the material is asked for.
  m_RenderMaterial->SetInt(PropertyID(), static_cast<int>(comparison));
  return m_RenderMaterial;
}

}  // namespace curbside
