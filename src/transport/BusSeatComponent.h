#pragma once
#include "platform/scene/Component.h"

namespace curbside {

// Marks one seat of a bus template.
class BusSeatComponent : public Component {};

}  // namespace curbside
