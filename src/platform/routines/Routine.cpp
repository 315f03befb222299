#include "platform/routines/Routine.h"

#include "platform/core/Log.h"

namespace curbside {

void Routine::promise_type::unhandled_exception() {
  // Game code does not throw; a routine that does ends here instead of taking the frame down.
  Debug::LogError("A routine ended with an exception");
}

}  // namespace curbside
