#pragma once
#include <optional>
#include <string>

#include "app/Bot.h"
#include "platform/scene/Object.h"

namespace curbside {

class Engine;
class LevelHandler;

// The bot over a whole run: one level, or, as a demo, level after level. In a demo, once a
// level has ended and settled it presses "continue" after a win or "restart" after a loss, and
// a fresh Bot takes the level that the reload brings.
class BotRun {
 public:
  BotRun(Engine& engine, bool keepPlaying, const BotSettings& settings = {});

  // Called before every frame. False once the run should end: in a single-level run when the
  // level has ended and settled; a demo never ends by itself (the window or the game quits).
  bool BeforeFrame();

  // The bot of the level being played (or of the one just ended while the scene reloads).
  const Bot& Current() const { return *bot_; }
  // Levels that have ended so far, won or lost.
  int LevelsEnded() const { return levelsEnded_; }
  // The line a run prints at its end, `seconds` into it: the level's outcome and taps, or for a
  // demo the levels played.
  std::string Summary(double seconds) const;

 private:
  // The level has ended: press the button that moves on, until the reload takes it away.
  void MoveOn();

  Engine& engine_;
  bool keepPlaying_;
  BotSettings settings_;
  std::optional<Bot> bot_;
  Ref<LevelHandler> endedLevel_;  // set from a level's end until the reload destroys it
  bool pressed_ = false;          // the button that moves on has been pressed
  int levelsEnded_ = 0;
};

}  // namespace curbside
