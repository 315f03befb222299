#pragma once
#include <memory>

#include "platform/ui/InterfaceGraphicMaterial.h"

namespace curbside {

// Implemented by a component that changes how the graphic on its object is drawn. When that
// graphic rebuilds its material it passes the material through every active, enabled modifier
// on the object, in component order. A modifier that returns a copy keeps ownership of it.
class InterfaceMaterialModifier {
 public:
  virtual ~InterfaceMaterialModifier() = default;
  virtual std::shared_ptr<const InterfaceGraphicMaterial> GetModifiedMaterial(
      std::shared_ptr<const InterfaceGraphicMaterial> baseMaterial) = 0;
};

}  // namespace curbside
