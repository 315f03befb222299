#pragma once
#include "platform/scene/Component.h"

namespace curbside {

// Base of the components that draw their object. A renderer draws while it is enabled and its
// object is active (Component::IsActiveAndEnabled); the draw pass finds them all through this type.
class Renderer : public Component {
 public:
  ~Renderer() override = default;

  // Whether the draw pass shows it this frame.
  bool IsVisible() const { return IsActiveAndEnabled(); }
};

}  // namespace curbside
