#pragma once
#include "platform/scene/Component.h"

namespace curbside {

// A marker that scene data may attach; it has no fields and does nothing.
class SceneSelectionComponent : public Component {};

}  // namespace curbside
