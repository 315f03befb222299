#pragma once
#include <array>
#include <cstdint>

#include "rules/BotChoice.h"
#include "rules/RulesLevel.h"
#include "rules/RulesState.h"
#include "rules/TapEvents.h"

namespace curbside::rules {

// The saved records a play starts from: they adjust the level as the level handler does.
struct RulesProgress {
  std::int32_t failures = 0;    // Progression.FailureCount: 5 more moves each
  std::int32_t streak = 0;      // Progression.WinStreak: from 5 on, a longer level late in the game
  std::int32_t savedLevel = 0;  // Progression.CurrentLevel (0-based): the streak counts from 21 on
};

// The rules of a level between taps, as a pure model: no scene, no walking, no time. Every
// function is pure apart from the state it is handed; none allocates.
class Rules {
 public:
  static constexpr std::int32_t kMovesPerFailure = 5;
  static constexpr std::int32_t kStreakStep = 5;
  static constexpr std::int32_t kStreakFromLevel = 21;
  static constexpr std::int32_t kObjectivePerStep = 50;
  static constexpr std::int32_t kMaxObjectiveRaise = 200;
  static constexpr int kGapCellsJumped = 10;  // stackless cells a stack closing up skips beyond the first

  // The level as the game starts it with this seed: the board coloured in runs, the supply
  // queued, the first bus at the stop, the tutorial at its first step.
  static RulesState Start(const RulesLevel& level, std::int32_t seed, const RulesProgress& progress = {});

  // Taps the stack at `cell` (y * width + x) and lets the board settle: the group goes to the bus
  // or into a dock slot, the columns close up, the back refills, the move is counted and full
  // buses leave. A refused tap changes nothing. A bus filled by the dock after the tap's own
  // walkers had settled stays at the stop counting down (state.bus.full): the next tap may
  // still board it; Settle lets it go.
  static TapEvents Tap(const RulesLevel& level, RulesState& state, int cell);
  // The same on a copy.
  static RulesState Tapped(const RulesLevel& level, const RulesState& state, int cell, TapEvents* events = nullptr);
  // What happens when nobody taps: a bus counting down leaves (and the buses after it that the
  // dock fills). Nothing when no bus counts down.
  static void Settle(const RulesLevel& level, RulesState& state, TapEvents* events = nullptr);

  // The stacks with passengers a tap may pick now, front row first, each row left to right (the
  // scene's order). Returns how many were written.
  static int Pickable(const RulesLevel& level, const RulesState& state, std::array<CellIndex, kMaxCells>& out);
  // The connected group of `cell`'s colour, in the grid's search order; its size.
  static int Group(const RulesLevel& level, const RulesState& state, int cell, std::array<CellIndex, kMaxCells>& out);
  // The colour the tutorial's current step insists on; none when it asks for none.
  static Colour RequiredColour(const RulesLevel& level, const RulesState& state);
  // What a bot sees of the state (BotChoice); stack ids are cells.
  static void FillBotView(const RulesLevel& level, const RulesState& state, BotView& view);
  // Passengers the state holds: on the board, in the dock and in the bus at the stop.
  static std::int32_t PassengersInPlay(const RulesLevel& level, const RulesState& state);
  // Passengers the level started with (on the board).
  static std::int32_t StartPassengers(const RulesLevel& level);
};

}  // namespace curbside::rules
