#pragma once
#include <filesystem>
#include <memory>

#include "app/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/data/DataErrors.h"
#include "platform/engine/Engine.h"

namespace curbside {

// One run of the game, windowed or headless: the engine with every component registered, the
// settings store in the save directory, the log sinks, the game data and the main scene.
class GameSession {
 public:
  static constexpr const char* kMainScene = "Main";

  explicit GameSession(LaunchOptions options);
  ~GameSession();

  // Sets everything up and loads the main scene. On bad data, returns false with the errors.
  bool Boot(DataErrors& errors);

  Engine& engine() { return *engine_; }
  SettingsStore& Store() { return store_; }
  const LaunchOptions& Options() const { return options_; }
  const std::filesystem::path& SaveDir() const { return saveDir_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  void Frame(double unscaledDelta) { engine_->Frame(unscaledDelta); }

  static std::filesystem::path DefaultDataDir();
  static std::filesystem::path DefaultSaveDir();

 private:
  bool LoadData(DataErrors& errors);

  LaunchOptions options_;
  std::filesystem::path dataDir_;
  std::filesystem::path saveDir_;
  SettingsStore store_;
  std::shared_ptr<ConsoleLogSink> console_;
  std::shared_ptr<FileLogSink> file_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace curbside
