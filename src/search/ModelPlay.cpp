/*
 * Plays a level on the model from a given state and records the moves, the measures and the final
 * state. The moves come from a bot policy, from the tree search or from a given list. Each way
 * works on its own copy of the state and repeats one step: tap, stop when refused, otherwise note
 * what the tap did. A play that stops with the level still open and a full bus is settled before
 * its end is stored.
 */
#include "search/ModelPlay.h"

#include "search/Planner.h"
#include "search/Successors.h"

namespace curbside::search {

using namespace rules;

namespace {

bool DockFull(const RulesLevel& level, const RulesState& state) {
  const int slots = level.Scene().dockSlots;
  // Without this a dock of no slots would pass the loop below and count as full.
  if (slots <= 0) return false;
  for (int i = 0; i < slots; ++i)
    if (state.dockColour[static_cast<std::size_t>(i)] == kNoColour) return false;
  return true;
}

// With no moves left, or with a bus counting down and no stack to tap, the level settles itself.
void SettleWhenStuck(const RulesLevel& level, RulesState& state) {
  if (state.outcome == Outcome::Playing && state.bus.full) Rules::Settle(level, state);
}

}  // namespace

void ModelPlay::Note(const RulesLevel& level, const RulesState& before, const TapEvents& events, const RulesState& after,
                     bool measure) {
  ++taps;
  // Counted on the state before the tap, since the choices are those the player had then. It costs
  // a search of the children, so it runs just on request; otherwise `choices` stays 0.
  if (measure) choices += Successors::DistinctTaps(level, before);
  if (events.destination == Destination::Nowhere || events.turnedAway > 0) ++wastedTaps;
  if (DockFull(level, after)) dockFilled = true;
}

ModelPlay ModelPlay::Bot(const RulesLevel& level, RulesState state, BotPolicy policy, double mistakes,
                         std::int32_t botSeed, bool measure) {
  ModelPlay play;
  RulesRandom random(BotChoice::BotSeed(botSeed));
  BotView view;
  TapEvents events;
  // Every accepted tap spends a move, so a play ends within the level's moves.
  while (state.outcome == Outcome::Playing) {
    Rules::FillBotView(level, state, view);
    const int pick = BotChoice::Choose(policy, mistakes, random, view);
    // Settling is the one step left here: there is no stack to pick, or no move to spend on it.
    if (pick < 0 || state.moves <= 0) {
      SettleWhenStuck(level, state);
      break;
    }
    // Tap changes `state` in place, so Note needs this copy to see the position the tap was chosen
    // from.
    const RulesState before = state;
    const int cell = view.stacks[static_cast<std::size_t>(pick)].id;
    events = Rules::Tap(level, state, cell);
    if (events.Refused()) {
      SettleWhenStuck(level, state);
      break;
    }
    play.moves.push_back(cell);
    play.Note(level, before, events, state, measure);
  }
  play.end = state;
  return play;
}

ModelPlay ModelPlay::Planned(const RulesLevel& level, RulesState state, int iterations, std::int32_t seed,
                             bool measure) {
  ModelPlay play;
  // One planner serves the whole play, so its random draws run on from tap to tap.
  Planner planner(level, iterations, seed);
  TapEvents events;
  while (state.outcome == Outcome::Playing && state.moves > 0) {
    const int move = planner.Choose(state);
    if (move == Planner::kNone) break;
    play.moves.push_back(move);
    // A wait is listed among the moves but is not a tap: it skips Note, so `moves` can be longer
    // than `taps`. The loop condition then checks whether settling ended the level.
    if (move == Successor::kSettle) {
      Rules::Settle(level, state);
      continue;
    }
    const RulesState before = state;
    events = Rules::Tap(level, state, move);
    if (events.Refused()) break;
    play.Note(level, before, events, state, measure);
  }
  SettleWhenStuck(level, state);
  play.end = state;
  return play;
}

ModelPlay ModelPlay::Moves(const RulesLevel& level, RulesState state, const std::vector<int>& moves) {
  ModelPlay play;
  TapEvents events;
  for (int move : moves) {
    // Moves left over once the level has ended are dropped, so `play.moves` lists just those that
    // were carried out.
    if (state.outcome != Outcome::Playing) break;
    if (move == Successor::kSettle) {
      Rules::Settle(level, state);
      play.moves.push_back(move);
      continue;
    }
    const RulesState before = state;
    events = Rules::Tap(level, state, move);
    if (events.Refused()) break;
    play.moves.push_back(move);
    play.Note(level, before, events, state, false);
  }
  SettleWhenStuck(level, state);
  play.end = state;
  return play;
}

}  // namespace curbside::search
