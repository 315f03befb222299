#pragma once
#include <cstdlib>
#include <string>

namespace curbside::testing {

// Shell quoting for paths in the commands below: single quotes, each ' inside written '\''.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// Whether windowed runs can be tested here: Xvfb is installed.
inline bool HaveVirtualDisplay() { return HaveTool("Xvfb"); }

// A shell command line that runs `command` on a private virtual display of `width` x `height`
// (tests/app/tools/with-virtual-display), with SDL on X11, bounded to `seconds`. Mesa's driver
// leaks a little and is unloaded when the display closes, so a sanitizer build cannot tell its
// leaks from ours here; the desktop unit tests check ours.
inline std::string OnVirtualDisplay(int width, int height, const std::string& command, int seconds = 240) {
  return "SDL_VIDEODRIVER=x11 ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout " + std::to_string(seconds) +
         " " + Quoted(std::string(CURBSIDE_SOURCE_DIR) + "/tests/app/tools/with-virtual-display") + " " +
         std::to_string(width) + "x" + std::to_string(height) + " " + command;
}

}  // namespace curbside::testing
