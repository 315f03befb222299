/*
 * Disables the MeshRenderer on its object at creation; without one, nothing happens.
 */
#include "device/HideRendererOnPlay.h"

#include "platform/render/MeshRenderer.h"

namespace curbside {

void HideRendererOnPlay::OnCreated() {
  if (auto* renderer = gameObject().GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
}

}  // namespace curbside
