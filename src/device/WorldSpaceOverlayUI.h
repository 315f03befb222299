#pragma once
#include <memory>
#include <optional>

#include "platform/scene/Component.h"
#include "platform/ui/DepthCompare.h"
#include "platform/ui/InterfaceMaterialModifier.h"

namespace curbside {

template <class T>
class FieldTable;
class Graphic;

// Draws the interface graphic on its object with its own depth test, so that it can show on top
// of 3D objects (Always) or be hidden by them. It hands the graphic a private copy of the base
// material, named "<base> CustomZTestUI", with the depth-test-mode property set to comparison.
// The copy is made once, from the first base material seen, and belongs to this component:
// two of them on different graphics sharing one base material make two copies.
class WorldSpaceOverlayUI : public Component, public InterfaceMaterialModifier {
 public:
  DepthCompare comparison = DepthCompare::Always;

  static void Describe(FieldTable<WorldSpaceOverlayUI>& t);

  // The graphic's material-modifier hook.
  std::shared_ptr<const InterfaceGraphicMaterial> GetModifiedMaterial(
      std::shared_ptr<const InterfaceGraphicMaterial> baseMaterial) override;
  // Asks the graphic (if any) to rebuild its material, so the modifiers are asked again.
  void SetDirty();

  // Identifier of the interface shader's depth-test-mode property, looked up once per run.
  static int PropertyID();

  // This component's copy; null until the graphic first asked for its material.
  std::shared_ptr<const InterfaceGraphicMaterial> RenderMaterial() const { return m_RenderMaterial; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Ref<Graphic> m_Graphic;
  std::shared_ptr<InterfaceGraphicMaterial> m_RenderMaterial;
  static std::optional<int> _propertyID;
};

}  // namespace curbside
