#pragma once
#include <optional>
#include <string>

#include "app/LaunchOptions.h"

namespace curbside {

// Whether the game can open a window here (a display is named and SDL's video starts); when
// not, `why` says which failed.
bool WindowedAvailable(std::string& why);

// Plays the game in a window with sound, controller rumble and the analytics file, at real
// (clamped) frame time, capped to the quality settings' target frame rate. The screen is the
// window's drawable, or with --device that device's screen letterboxed into the window; R turns
// the device a quarter. Without a script it runs until the window closes or the game quits;
// with --script it ends as the headless run does (at `quit`, or the script's end plus
// --seconds). With --bot and --seconds the bot plays one level and the run ends as the headless
// one does; with --bot alone the bot plays level after level until the window closes.
// --screenshot writes the last frame shown, at exit. Returns the exit status, or nullopt (with the reason
// on stderr) when no window with an OpenGL 3.3 context could be opened, so the caller can play
// headless instead.
std::optional<int> RunWindowed(const LaunchOptions& options);

}  // namespace curbside
