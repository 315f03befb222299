#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/data/FieldTable.h"
#include "platform/data/TemplateRef.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace curbside {

// Puts the level named by the saved progression into the scene: FirstLevels once, in order, then
// LoopingLevels round and round. Seeds the shared generator and the decoration stream from the
// saved level so a level replays the same layout and looks, and sends LevelLoaded one frame after
// the level is in place.
class LevelLoader : public Component {
 public:
  std::vector<TemplateRef> FirstLevels;    // saved levels 0 .. size-1
  std::vector<TemplateRef> LoopingLevels;  // every later saved level, modulo size
  bool InitRandomFromLevel = true;         // seed with CurrentLevel + 1 when created

  static void Describe(FieldTable<LevelLoader>& t);

  // A seed the run gives every level instead of the one derived from the saved level (the
  // command line's --seed); nullopt to derive it again. Read whenever a loader is created.
  static void OverrideSeed(std::optional<std::int32_t> seed);
  // The seed a loader created now starts the shared generator with.
  static std::int32_t SeedFor(std::int32_t savedLevel);
  // The seed of the decoration stream for a level's `seed`: apart from the shared stream even
  // though both follow the same seed.
  static std::int32_t DecorationSeedFor(std::int32_t seed);

 protected:
  void OnCreated() override;
  void OnStart() override;

 private:
  void LoadLevel();
  // Chooses the level template from the saved level and instantiates it into this scene.
  void SceneLoader();
  void InstantiateLevel(const TemplateRef& level);
  Routine LevelReady();
  static std::int32_t SavedLevel();
};

}  // namespace curbside
