#pragma once
#include "platform/scene/Component.h"

namespace curbside {

// Switches off the mesh renderer on its object when created: the mesh is a marker for whoever
// edits the scene, not something the player sees. Expects a MeshRenderer on the same object.
class HideRendererOnPlay : public Component {
 protected:
  void OnCreated() override;
};

}  // namespace curbside
