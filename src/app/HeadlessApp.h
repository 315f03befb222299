#pragma once
#include "app/LaunchOptions.h"

namespace curbside {

// Plays the game without window or sound device at a fixed step, as fast as possible, driven by
// a script or the bot. Returns the process exit status: 0 unless the run itself broke.
int RunHeadless(const LaunchOptions& options);

}  // namespace curbside
