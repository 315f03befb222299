#pragma once
#include <array>
#include <cstdint>

#include "rules/RulesState.h"
#include "rules/RulesTypes.h"

namespace curbside::rules {

// Why a tap changed nothing.
enum class Refusal : std::uint8_t {
  None,
  LevelOver,       // the level is completed or failed
  NoMoves,         // taps are not taken at 0 moves
  NotAStack,       // the cell holds no stack (a hole, an exit, a blocked cell, off the board)
  TutorialColour,  // the tutorial's step asks for another colour
  NoPathToExit,    // the stack's group reaches no front-row stack ("Can't pick -> no path to exit")
};

// Where the tapped group went.
enum class Destination : std::uint8_t { Nowhere, Bus, Dock };

// What one tap did, in the order it happened. Fixed size: filling it allocates nothing.
struct TapEvents {
  struct Refill {
    CellIndex cell = 0;
    Colour colour = kNoColour;
  };
  struct Departure {
    Colour colour = kNoColour;     // the bus that drove away
    std::int16_t passengers = 0;
    Colour next = kNoColour;       // the bus chosen to come next
    std::int16_t boardedFromDock = 0;  // of the next bus's passengers, those the dock sent it
  };
  static constexpr int kMaxDepartures = 12;

  Refusal refused = Refusal::None;
  Colour colour = kNoColour;                  // the tapped stack's colour
  int groupSize = 0;                          // cells of the group, front first
  std::array<CellIndex, kMaxCells> group{};
  Destination destination = Destination::Nowhere;
  int dockSlot = -1;                          // the slot of a Dock destination
  std::int32_t toBus = 0;
  std::int32_t toDock = 0;
  std::int32_t turnedAway = 0;                // sent off the board by a full slot
  int refillCount = 0;
  std::array<Refill, kMaxCells> refills{};
  int departureCount = 0;
  std::array<Departure, kMaxDepartures> departures{};
  // [Units: game seconds] the model's estimate of how long the scene takes from this tap's
  // dispatch to the moment it takes the next tap (walks, holds, buses); a guide, not a clock.
  float seconds = 0.0f;
  Outcome outcome = Outcome::Playing;         // the state's outcome after the tap
  FailureCause cause = FailureCause::None;

  bool Refused() const { return refused != Refusal::None; }
};

const char* RefusalName(Refusal refusal);
// The cause as `simulate` writes it: "not_to_bus", "bus_not_full", "no_bus", "out_of_moves_bus"; "" for none.
const char* FailureCauseName(FailureCause cause);
const char* OutcomeName(Outcome outcome);

}  // namespace curbside::rules
