#pragma once
#include <cstdint>

namespace curbside::GameEvents {

// Event records: plain values, copied on send. Level is the saved current level (0-based).
struct Start {
  std::int32_t Level = 0;
};
struct Failed {
  std::int32_t Level = 0;
};
struct Completed {
  std::int32_t Level = 0;
  std::int32_t Score = 0;
};
struct Restart {
  std::int32_t Level = 0;
};
struct ObjectiveProgress {};
struct Continue {};
struct LevelLoaded {};
struct Levelnitialized {};
struct RoundEnded {};
struct BusLeft {};
struct ItemClicked {};

}  // namespace curbside::GameEvents
