#include "framework/LevelLoader.h"

#include <fmt/format.h>

#include "framework/GameEvents.h"
#include "framework/MessageBusStatic.h"
#include "framework/Progression.h"
#include "framework/Tag.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace curbside {

void LevelLoader::Describe(FieldTable<LevelLoader>& t) {
  t.Field("FirstLevels", &LevelLoader::FirstLevels)
      .Field("LoopingLevels", &LevelLoader::LoopingLevels)
      .Field("InitRandomFromLevel", &LevelLoader::InitRandomFromLevel);
}

namespace {

std::optional<std::int32_t>& SeedOverride() {
  static std::optional<std::int32_t> seed;
  return seed;
}

}  // namespace

void LevelLoader::OverrideSeed(std::optional<std::int32_t> seed) { SeedOverride() = seed; }

std::int32_t LevelLoader::SeedFor(std::int32_t savedLevel) {
  if (SeedOverride()) return *SeedOverride();
  // Unsigned arithmetic: a hand-edited save at the top of the range must not overflow.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(savedLevel) + 1u);
}

std::int32_t LevelLoader::DecorationSeedFor(std::int32_t seed) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) * 0x9E3779B1u ^ 0x6A09E667u);
}

void LevelLoader::OnCreated() {
  if (!InitRandomFromLevel && !SeedOverride()) return;
  const std::int32_t seed = SeedFor(Progression::Load().CurrentLevel);
  Random::Shared().InitState(seed);
  Random::Decoration().InitState(DecorationSeedFor(seed));
}

void LevelLoader::OnStart() { LoadLevel(); }

void LevelLoader::LoadLevel() {
  // A designer who placed a level in the scene data plays exactly that one.
  if (engine().scenes().FindWithTag(Tag::Level)) {
    Debug::Log("There's level in scene. Don't load using LevelLoader");
  } else {
    SceneLoader();
  }
  StartRoutine(LevelReady());
}

void LevelLoader::SceneLoader() {
  const std::int32_t level = SavedLevel();
  const auto firstCount = static_cast<std::int64_t>(FirstLevels.size());
  if (level < firstCount) {
    Debug::Log(fmt::format("Load level from FirstLevels: {0}, level index: {1}", level, level));
    InstantiateLevel(FirstLevels[static_cast<std::size_t>(level)]);
  } else if (!LoopingLevels.empty()) {
    const auto loopIndex = (level - firstCount) % static_cast<std::int64_t>(LoopingLevels.size());
    Debug::Log(fmt::format("Load level from LoopingLevels: {0}, level index: {1}", level, loopIndex));
    InstantiateLevel(LoopingLevels[static_cast<std::size_t>(loopIndex)]);
  } else {
    Debug::LogWarning("Looping levels not set!");
  }
}

void LevelLoader::InstantiateLevel(const TemplateRef& level) {
  // Loaded data always resolves its templates; only a loader filled in code can get here empty.
  if (!level) {
    Debug::LogError("LevelLoader: level template '" + level.name + "' is not loaded", this);
    return;
  }
  scene().Instantiate(*level);
}

Routine LevelLoader::LevelReady() {
  // One frame on, the level's components have started and ticked once.
  co_await NextFrame{};
  MessageBusStatic::Bus().Send(GameEvents::LevelLoaded{});
}

// The record never loads a negative level: one that does not read is set aside with a warning.
std::int32_t LevelLoader::SavedLevel() { return Progression::Load().CurrentLevel; }

}  // namespace curbside
