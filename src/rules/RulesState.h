#pragma once
#include <array>
#include <cstdint>

#include "rules/BusChoice.h"
#include "rules/RefillChoice.h"
#include "rules/RulesRandom.h"
#include "rules/RulesTypes.h"

namespace curbside::rules {

enum class Outcome : std::uint8_t { Playing, Completed, Failed };

// Why a level was lost, as `simulate` names it.
enum class FailureCause : std::uint8_t {
  None,
  NotToBus,       // the last move sent nobody to the bus
  BusNotFull,     // the last move could not fill the bus
  NoBus,          // the last move found no bus at the stop
  OutOfMovesBus,  // with no moves left, a new bus could not be filled from the dock
};

// A level between taps with the board quiet: a plain value of fixed size (copy it to fork a
// search). Made by Rules::Start, changed only by Rules::Tap and Rules::Settle.
struct RulesState {
  struct Bus {
    Colour colour = kNoColour;     // none: no bus at the stop
    std::int16_t passengers = 0;   // seated and standing
    bool full = false;             // counting down to leave: the next tap may still board it
    bool operator==(const Bus&) const = default;
  };

  RulesRandom random;                          // the game's shared generator, at its position
  std::array<Colour, kMaxCells> board{};       // each stack's colour; none for an empty stack or no stack
  std::array<Colour, kMaxCells> queued{};      // supply colours, the level's column ranges
  std::array<std::uint8_t, kMaxColumns> queueTaken{};
  Bus bus;
  BusMemory busMemory;
  std::uint16_t busListTaken = 0;              // buses the level's BusList has imposed
  std::uint16_t preStackIndex = 0;             // the prepared stack now used
  std::int32_t preStackLeft = 0;               // its refills left (0 or below: never removed)
  RefillRun refill;
  std::array<Colour, kMaxDockSlots> dockColour{};
  std::array<std::int16_t, kMaxDockSlots> dockCount{};
  std::int32_t moves = 0;
  std::int32_t objectiveCounter = 0;
  std::int32_t objectiveAmount = 0;
  std::int16_t tutorialStep = 0;               // steps shown so far; the current is step - 1
  bool tutorialDone = false;
  Outcome outcome = Outcome::Playing;
  FailureCause cause = FailureCause::None;
  // Passengers the last tap's full slot turned away: they walk off the board for 3.5 s and
  // count as in play for the next tap's refills too.
  std::array<std::int16_t, kMaxColours> leavingBoard{};
  std::int16_t leavingBoardMs = 0;             // [Units: ms after the next tap's dispatch] until they are gone
  std::int32_t taps = 0;                       // accepted taps
  std::int32_t refills = 0;                    // stacks refilled
  std::int32_t carried = 0;                    // passengers driven away
  std::int32_t turnedAway = 0;                 // passengers a full dock slot sent off the board

  bool operator==(const RulesState&) const = default;
  // A hash for transposition tables: every field but the bookkeeping counters (taps, refills,
  // carried, turnedAway). Equal states hash equal.
  std::uint64_t Hash() const;
};

}  // namespace curbside::rules
