#pragma once
#include <filesystem>
#include <string>

#include "app/ComponentCatalog.h"
#include "app/LaunchOptions.h"
#include "support/EngineHarness.h"

namespace curbside::testing {

// EngineHarness with every game component registered, for tests that build scenes in code or
// load the game's data.
class GameHarness : public EngineHarness {
 public:
  GameHarness() { RegisterAllComponents(engine->Registry()); }

  static std::filesystem::path SourceDir() { return CURBSIDE_SOURCE_DIR; }
  static std::filesystem::path DataDir() { return SourceDir() / "levels"; }

  // A headless run of the game's own data, as `--headless` gives it, saving into `saveDir`,
  // with the log kept off the console.
  static LaunchOptions HeadlessOptions(const std::filesystem::path& saveDir) {
    LaunchOptions options;
    options.headless = true;
    options.consoleLog = false;
    options.dataDir = DataDir().string();
    options.saveDir = saveDir.string();
    return options;
  }
};

}  // namespace curbside::testing
