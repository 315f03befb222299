/*
 * Fills the given registry with the engine's component types, pairing each C++ type with a string
 * name. It keeps no state of its own: everything it sets up lives in the registry passed in. The
 * component headers are included here, while the matching header only forward-declares the
 * registry, so callers do not pull them in.
 */
#include "platform/PlatformComponents.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OutlineEffect.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace curbside {

void RegisterPlatformComponents(ComponentRegistry& registry) {
  // Each name is a literal spelled like its class, not derived from it, so renaming a class leaves
  // its registered name unchanged. A new engine component needs its include above and a line here.
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<WorldText>("WorldText");
  registry.Register<OutlineEffect>("OutlineEffect");
  registry.Register<Animator>("Animator");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<Camera>("Camera");
  registry.Register<NavMeshAgent>("NavMeshAgent");
  registry.Register<NavMeshObstacle>("NavMeshObstacle");
  registry.Register<NavMeshSurface>("NavMeshSurface");
  registry.Register<AudioSource>("AudioSource");
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
}

}  // namespace curbside
