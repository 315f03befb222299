#pragma once
#include "platform/scene/Component.h"

namespace curbside {

// Draws an outline around its object's meshes while enabled (Component::Enabled).
class OutlineEffect : public Component {};

}  // namespace curbside
