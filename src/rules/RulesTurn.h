#pragma once
#include <array>

#include "rules/RulesLevel.h"
#include "rules/RulesState.h"
#include "rules/TapEvents.h"

namespace curbside::rules {

// One tap of the model, in the phases of the game's turn: pick, dispatch, close up, refill,
// last-move check, count the move, buses. Lives for one Rules::Tap.
class RulesTurn {
 public:
  RulesTurn(const RulesLevel& level, RulesState& state, TapEvents& events)
      : level_(level), state_(state), events_(events) {}

  void Run(int cell);
  // Full buses leave, one after another while the dock fills the next; `always`: also one the
  // dock filled (which would otherwise wait, counting down, for the next tap).
  void LeaveWhileFull(bool always);

  // The connected group of `cell`'s colour on `board`, in the grid's search order.
  static int Search(const RulesLevel& level, const std::array<Colour, kMaxCells>& board, int cell,
                    std::array<CellIndex, kMaxCells>& out);

 private:
  Refusal Pick(int cell);
  void Dispatch();
  void SendToDock(CellIndex cell, int& slot);
  void CloseUp();
  void Refill(const ColourCounts& stillLeaving);
  Colour NextRefillColour(int column, const ColourCounts& stillLeaving);
  void CheckLastMove();
  void CountMove();
  int FirstStackAhead(int cell) const;
  int SlotFor(Colour colour) const;
  void Finish();
  // [Units: world units] the group's longest walk to (toX, toZ): through its own cells to the
  // front, then straight.
  float WalkLength(float toX, float toZ) const;
  // [Units: s] after the dispatch, when the board is quiet again, estimated from the walks.
  float QuietSeconds() const;
  // Passengers turned away by a full slot and still walking off `seconds` after the dispatch.
  ColourCounts LeavingAt(float seconds) const;
  // Those still walking off when the next tap comes, for its refills and buses.
  void RememberLeaving();

  const RulesLevel& level_;
  RulesState& state_;
  TapEvents& events_;
  // The board as the turn moves it: `grid_` the colours the group search reads, `seated_` the
  // colour of the passengers a stack holds (none when empty). A stack emptied into the dock
  // keeps its grid colour until it is filled again.
  std::array<Colour, kMaxCells> grid_{};
  std::array<Colour, kMaxCells> seated_{};
  bool toBus_ = false;
  bool busFullBefore_ = false;
  std::int32_t going_ = 0;
  std::int16_t seatedBefore_ = 0;
  ColourCounts turnedAway_;
  ColourCounts earlierLeaving_;
  float earlierLeftSeconds_ = 0.0f;   // how long those stay in play after this dispatch
  float quietSeconds_ = 0.0f;
  float lastGoneAt_ = -1.0f;          // [Units: s after the dispatch] the last bus of the turn gone
  bool lastBoardedFromDock_ = false;
};

}  // namespace curbside::rules
