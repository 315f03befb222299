#pragma once
#include <string>
#include <vector>

#include "platform/data/DataErrors.h"

namespace curbside {

// One line of a script file:
//   wait SECONDS | frames N | press OPERATION | tap X Y | tap-screen PX PY | key escape |
//   screenshot FILE | rotate | settle | quit          ('#' starts a comment)
// settle waits until the board takes a tap and nothing on it moves, as the bot waits before
// each tap (at most kSettleSeconds), so a list of taps plays as the bot would play them.
// rotate turns the device a quarter, as the window's R key does: portrait becomes landscape
// left, landscape becomes portrait, and size, orientation and safe area change in one frame.
struct ScriptAction {
  enum class Kind { Wait, Frames, Press, Tap, TapScreen, Key, Screenshot, Rotate, Settle, Quit };
  static constexpr double kSettleSeconds = 60.0;
  Kind kind = Kind::Quit;
  double number = 0.0;  // seconds for wait, count for frames
  int x = 0, y = 0;     // grid cell for tap
  float px = 0, py = 0; // pixels for tap-screen (origin bottom-left)
  std::string text;     // operation, key name or file
  int line = 0;
};

// Parses a whole script; every bad line is reported as "FILE:LINE: problem".
bool ParseScript(const std::string& text, const std::string& file, std::vector<ScriptAction>& out,
                 DataErrors& errors);
bool LoadScriptFile(const std::string& file, std::vector<ScriptAction>& out, DataErrors& errors);

}  // namespace curbside
