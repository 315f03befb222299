#pragma once
#include <filesystem>
#include <string>

#include "app/ComponentCatalog.h"
#include "support/EngineHarness.h"

namespace curbside::testing {

// EngineHarness with every game component registered, for tests that build scenes in code or
// load the game's data.
class GameHarness : public EngineHarness {
 public:
  GameHarness() { RegisterAllComponents(engine->Registry()); }

  static std::filesystem::path SourceDir() { return CURBSIDE_SOURCE_DIR; }
  static std::filesystem::path DataDir() { return SourceDir() / "levels"; }
};

}  // namespace curbside::testing
