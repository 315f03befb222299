#include "app/BotRun.h"

#include <fmt/format.h>

#include "board/LevelHandler.h"
#include "platform/engine/Engine.h"

namespace curbside {

BotRun::BotRun(Engine& engine, bool keepPlaying, const BotSettings& settings)
    : engine_(engine), keepPlaying_(keepPlaying), settings_(settings) {
  bot_.emplace(engine_, settings_);
}

bool BotRun::BeforeFrame() {
  if (endedLevel_.IsSet()) {
    // Waiting for the reload: the old level lives until the scene is replaced.
    if (endedLevel_) {
      if (!pressed_) MoveOn();
      return true;
    }
    endedLevel_ = nullptr;
    pressed_ = false;
    bot_.emplace(engine_, settings_);
  }
  if (bot_->BeforeFrame()) return true;
  ++levelsEnded_;
  if (!keepPlaying_) return false;
  endedLevel_ = bot_->EndedLevel();
  if (!endedLevel_) {
    // No level to end: start over with a bot that waits for one.
    bot_.emplace(engine_, settings_);
    return true;
  }
  MoveOn();
  return true;
}

void BotRun::MoveOn() {
  // The button may not be shown yet (the screens still run their sequence); try every frame.
  // One press only: a second one would reload the next level again.
  const bool won = bot_->Outcome() == std::optional<std::string>("Completed");
  pressed_ = engine_.eventSystem().PressOperation(won ? "continue" : "restart");
}

std::string BotRun::Summary(double seconds) const {
  if (keepPlaying_) return fmt::format("Bot: {} levels played, {:.1f} seconds", levelsEnded_, seconds);
  return fmt::format("Bot: {} after {} taps, {:.1f} game seconds", bot_->Outcome().value_or("unfinished"), bot_->Taps(),
                     seconds);
}

}  // namespace curbside
