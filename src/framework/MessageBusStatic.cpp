/*
 * The function-local static is constructed once, on the first call, even when threads race.
 */
#include "framework/MessageBusStatic.h"

namespace curbside {

MessageBus& MessageBusStatic::Bus() {
  static MessageBus bus;
  return bus;
}

}  // namespace curbside
