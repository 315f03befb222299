#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/SaveDirectoryLock.h"
#include "platform/core/SettingsStore.h"
#include "platform/data/DataErrors.h"
#include "platform/engine/Engine.h"
#include "platform/screen/DeviceProfile.h"

namespace curbside {

// One run of the game, windowed or headless: the engine with every component registered, the
// settings store in the save directory, the log sinks, the game data and the main scene.
class GameSession {
 public:
  static constexpr const char* kMainScene = "Main";
  static constexpr const char* kHandCursorTemplate = "HandCursor";

  explicit GameSession(LaunchOptions options);
  ~GameSession();

  // Runs once the engine and the data exist, before the main scene loads: where the windowed
  // game installs its real back ends, so components meet them from their first hook.
  using BeforeSceneLoad = std::function<bool(GameSession& session, DataErrors& errors)>;

  // Sets everything up and loads the main scene. On bad data (or a hook that fails), returns
  // false with the errors.
  bool Boot(DataErrors& errors, const BeforeSceneLoad& beforeSceneLoad = {});

  Engine& engine() { return *engine_; }
  SettingsStore& Store() { return store_; }
  const LaunchOptions& Options() const { return options_; }
  // Empty with an in-memory store.
  const std::filesystem::path& SaveDir() const { return saveDir_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  void Frame(double unscaledDelta) { engine_->Frame(unscaledDelta); }

  // The device the game runs as: the --device profile (with --slow), else the screen as it was
  // before the back ends were installed. Set by Boot before the main scene loads; a window that
  // follows it sizes itself to Device().width x Device().height.
  const DeviceProfile& Device() const { return device_; }
  // Turns the device a quarter (the window's rotate key). Size, orientation and safe area of the
  // screen change together, so the next frame sees all three at once. Call between frames or
  // from the input hook.
  void RotateDevice();

  // A level file read for a run: its name in the errors and its JSON.
  struct LevelFileInput {
    std::string file;
    nlohmann::json content;
  };

  // When the level files are read: all at once (the designer's tools, which report every broken
  // file), or each when it is first played (the game, whose start then costs the same for any
  // number of levels).
  enum class LevelReading { AllAtOnce, WhenPlayed };
  // Loads the game's data into `library` as every run does: templates, the main scene, the level
  // files (read as `reading` says), `levelFile` (if any) placed into the main scene, then the
  // checks of every field. False, with every fault found up to the stage that failed, on bad data.
  static bool LoadGameData(TemplateLibrary& library, const std::filesystem::path& dataDir,
                           const LevelFileInput* levelFile, DataErrors& errors,
                           LevelReading reading = LevelReading::AllAtOnce);

  // The JSON of --level-file as this session read it: read once, since a pipe cannot be read
  // again. None without one.
  const std::optional<nlohmann::json>& LevelFileContent() const { return levelFileContent_; }
  // Its text, "" without one.
  const std::string& LevelFileText() const { return levelFileText_; }

  // False, with the error, when the main scene has no level to play: no level in it and both
  // level lists of its LevelLoader empty.
  static bool CheckLevelToPlay(const TemplateLibrary& library, const std::filesystem::path& dataDir,
                               DataErrors& errors);

  static std::filesystem::path DefaultDataDir();
  static std::filesystem::path DefaultSaveDir();

 private:
  // The store: in memory, or prefs.json of the save folder, which this session then holds;
  // false when another game holds the folder.
  bool OpenStore(DataErrors& errors);
  bool LoadData(DataErrors& errors);
  bool SetUpDevice(DataErrors& errors);
  bool AddHandCursor(DataErrors& errors);

  LaunchOptions options_;
  std::filesystem::path dataDir_;
  std::filesystem::path saveDir_;
  SaveDirectoryLock saveLock_;
  SettingsStore store_;
  std::shared_ptr<ConsoleLogSink> console_;
  std::shared_ptr<FileLogSink> file_;
  std::unique_ptr<Engine> engine_;
  DeviceProfile device_;
  std::string levelFileText_;
  std::optional<nlohmann::json> levelFileContent_;
};

}  // namespace curbside
