#pragma once
#include "platform/scene/Component.h"

namespace curbside {

// Marks a point where passengers leave the scene.
class CustomerExitComponent : public Component {};

}  // namespace curbside
