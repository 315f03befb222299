#pragma once
#include "framework/MessageBus.h"

namespace curbside {

// The one bus of the program: created on first use, it outlives every scene.
class MessageBusStatic {
 public:
  static MessageBus& Bus();
};

}  // namespace curbside
