#pragma once
#include <functional>
#include <memory>

#include "app/Bot.h"
#include "app/LevelPlacement.h"
#include "app/PlayRecorder.h"
#include "designer/FailureWatch.h"
#include "designer/PlayResult.h"
#include "designer/SimulatedLevel.h"
#include "platform/scene/Object.h"

namespace curbside {

class GameSession;
class LevelHandler;

// The saved records a simulated play starts from, and how it is played.
struct PlaySettings {
  BotSettings bot;               // policy and mistakes; the seed is the play's
  std::int32_t failures = 0;     // Progression.FailureCount at the start
  std::int32_t streak = 0;       // Progression.WinStreak at the start
  double timeLimit = 600.0;      // [Units: game seconds]
  double dt = 1.0 / 60.0;        // [Units: s]
};

// Plays one level with one seed on a session booted once: resets the saved records, the seed
// and what the headless back ends recorded, reloads the main scene and lets the bot play it to
// its end (or to the time limit), recording the play as it goes.
class PlayRunner {
 public:
  PlayRunner(GameSession& session, PlaySettings settings);
  ~PlayRunner();
  PlayRunner(const PlayRunner&) = delete;
  PlayRunner& operator=(const PlayRunner&) = delete;

  // `onInput` sees each recorded input as it happens. The game's draws take `seed`, the bot's
  // `botSeed` (a fixed board under varying choices when they differ), played by `policy`.
  PlayResult Play(const SimulatedLevel& level, std::int32_t seed, std::int32_t botSeed, BotPolicy policy,
                  const std::function<void(const ReplayInput&)>& onInput = {});
  // The settings' bot, seeded like the game.
  PlayResult Play(const SimulatedLevel& level, std::int32_t seed,
                  const std::function<void(const ReplayInput&)>& onInput = {}) {
    return Play(level, seed, seed, settings_.bot.policy, onInput);
  }
  // The replay of the last play.
  const Replay& LastReplay() const { return replay_; }

  // The replay's start (level, seed, records, device, step) of a play, before any input.
  static Replay Header(const GameSession& session, const PlaySettings& settings, const SimulatedLevel& level,
                       std::int32_t seed);

  // Called with each stack the bot taps in the plays that follow, as it taps it.
  void SetBotTapListener(std::function<void(const ItemContainer&)> listener) { botTapListener_ = std::move(listener); }

 private:
  void ResetFor(const SimulatedLevel& level, std::int32_t seed);
  void ClearBackEndHistory();

  GameSession& session_;
  PlaySettings settings_;
  LevelPlacement placement_;
  std::shared_ptr<FailureWatch> watch_;
  Replay replay_;
  Ref<LevelHandler> level_;  // of the play under way
  std::function<void(const ItemContainer&)> botTapListener_;
};

}  // namespace curbside
