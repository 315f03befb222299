#pragma once
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "designer/ModelPlayRunner.h"
#include "designer/ModelLevel.h"
#include "designer/PlayRunner.h"
#include "designer/SimulateOptions.h"
#include "designer/SimulationReport.h"
#include "designer/WorkerPool.h"

namespace curbside {

// One run of `simulate`: boots the game once, forks the workers from it, gathers the plays in
// play order and reports them.
class Simulation {
 public:
  explicit Simulation(SimulateOptions options);

  // Boots the game and resolves the levels. False, with the errors printed, on bad data.
  bool Prepare();
  // Plays everything (or until `stop` is set). False when stopped.
  bool Run(const volatile std::sig_atomic_t* stop);
  // The table on stdout and the files asked for. False when a file could not be written.
  bool Report();

  std::int64_t TotalPlays() const {
    return static_cast<std::int64_t>(options_.bots.size()) * static_cast<std::int64_t>(levels_.size()) * options_.plays;
  }
  // The seed of play `play` of a level whose seeds are keyed by `key` (its name in the data, or
  // the file's name): spread over the whole range from `first` + play, so a seed lucky on one
  // level is just another seed on the next.
  static std::int32_t LevelSeed(std::int32_t first, std::int64_t play, const std::string& key);
  // Names a level in its seeds: see LevelSeed.
  static std::string SeedKey(const SimulatedLevel& level);
  const std::vector<PlayResult>& Crashes() const { return crashes_; }
  // The largest peak resident memory a worker reported (KiB).
  std::int64_t WorkerPeakKiB() const { return workerPeakKiB_; }

 private:
  // Tasks run bot by bot, each over the levels in order, each level's plays in a row.
  const SimulatedLevel& LevelOf(std::int64_t task) const;
  const SimulatedBot& BotOf(std::int64_t task) const;
  // The game's seed of a task (the fixed board's with --board-seed) and the bot's.
  std::int32_t SeedOf(std::int64_t task) const;
  std::int32_t BotSeedOf(std::int64_t task) const;
  void RefuseLevelsTheModelCannotPlay(DataErrors& errors) const;
  bool KeepsReplayOf(const PlayResult& result) const;
  std::filesystem::path DataDir() const;
  // In a worker: plays the task and sends its inputs as they happen, then its result.
  void PlayInWorker(std::int64_t task, const std::function<void(const std::string&)>& send);
  void OnEvent(const WorkerPool::Event& event);
  void OnResult(const PlayResult& result);
  void OnLost(std::int64_t task, const std::string& why);
  // Writes a replay where --keep-replays asks (or, for a crash or timeout, to the temporary
  // folder without it); the path written, empty when none was.
  std::string KeepReplay(const PlayResult& play, const nlohmann::json& replay, bool always);
  bool WriteFile(const std::string& path, const std::string& text) const;
  static std::int64_t PeakMemoryKiB();

  SimulateOptions options_;
  PlaySettings settings_;
  std::optional<GameSession> session_;
  std::vector<SimulatedLevel> levels_;
  std::map<std::string, std::unique_ptr<ModelLevel>> mirrorLevels_;  // --mirror: the model of each level
  std::optional<PlayRunner> runner_;  // made in each worker, at its first play
  std::optional<ModelPlayRunner> modelRunner_;  // for the plays on the rules model
  std::vector<PlayResult> results_;
  std::vector<PlayResult> crashes_;
  std::map<std::int64_t, std::vector<nlohmann::json>> inputsSoFar_;  // per task under way
  std::int64_t done_ = 0;
  std::int64_t workerPeakKiB_ = 0;
  double started_ = 0.0;
  double elapsed_ = 0.0;
};

}  // namespace curbside
