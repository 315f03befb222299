/*
 * Steps the rules model through the same taps as the scene and keeps the first point where the two
 * part. Each tap first compares both states and then applies the tap to the model, so a mismatch
 * caused by tap n shows at tap n + 1 or, after the last tap, in the end check. The model's
 * progress lives in state_, while difference_ works as a latch: once it holds text, later calls
 * return at once. OnBotTap must come before the scene acts on the tap, in tap order, and Finish
 * once after them.
 */
#include "designer/RulesMirror.h"

#include <fmt/format.h>

#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "designer/PlayResult.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"
#include "transport/DockComponent.h"

namespace curbside {

namespace {

// kNoColour marks the absence of a colour, so it is caught before the cast to an item type.
std::string ColourName(rules::Colour c) { return c == rules::kNoColour ? "None" : std::string(EnumName(static_cast<ItemTypesEnum>(c))); }

}  // namespace

// The engine and the level are held by reference and must outlive the mirror; the start state is
// copied, so taps leave the caller's state alone.
RulesMirror::RulesMirror(Engine& engine, const rules::RulesLevel& level, const rules::RulesState& start)
    : engine_(engine), level_(level), state_(start) {}

// Returns an empty string on agreement, else a text for the first mismatch in the order board,
// bus, dock, moves, objective, random stream.
std::string RulesMirror::Compare() const {
  LevelHandler* handler = engine_.scenes().FindObjectOfType<LevelHandler>();
  if (!handler) return "no level in the scene";
  // Board: every stack cell's grid colour, and whether it holds passengers.
  for (rules::CellIndex cell : level_.StacksByRow()) {
    const GridPosition pos{level_.X(cell), level_.Y(cell)};
    const GridHelpers::GridItem* item = handler->Grid().GetGridItem(pos);
    const rules::Colour game = item ? static_cast<rules::Colour>(item->ItemType) : rules::Colour{255};
    const ItemContainer* stack = item ? item->ItemContainer.Get() : nullptr;
    const std::size_t held = stack ? stack->Items.size() : 0;
    const rules::Colour model = state_.board[cell];
    // The model stores a colour per cell and no count: a coloured cell means a full stack of
    // kPassengersPerStack, an uncoloured one means zero. A partly emptied stack in the scene is
    // therefore a difference.
    const std::size_t modelHeld = model == rules::kNoColour ? 0 : rules::kPassengersPerStack;
    if (game != model || held != modelHeld)
      return fmt::format("cell ({}, {}): {} x{} in the game, {} x{} in the model", pos.x, pos.y, ColourName(game), held,
                         ColourName(model), modelHeld);
  }
  // The bus at the stop.
  BusStopComponent* stop = BusStopComponent::Instance();
  const BusComponent* bus = stop ? stop->CurrentBus() : nullptr;
  // An absent bus reads as kNoColour with 0 passengers and has to match the model's bus in both
  // values.
  const rules::Colour busColour = bus ? static_cast<rules::Colour>(bus->ItemType()) : rules::kNoColour;
  const int busCount = bus ? bus->CurrentCharacters() : 0;
  if (busColour != state_.bus.colour || busCount != state_.bus.passengers)
    return fmt::format("bus {} {} in the game, {} {} in the model", ColourName(busColour), busCount,
                       ColourName(state_.bus.colour), state_.bus.passengers);
  // The dock.
  if (DockComponent* dock = DockComponent::Instance()) {
    const auto& slots = dock->GetDockItems();
    for (std::size_t i = 0; i < slots.size() && i < rules::kMaxDockSlots; ++i) {
      const auto colour = static_cast<rules::Colour>(slots[i].ItemType);
      const auto count = static_cast<int>(slots[i].Characters.size());
      if (colour != state_.dockColour[i] || count != state_.dockCount[i])
        return fmt::format("dock slot {}: {} {} in the game, {} {} in the model", i, ColourName(colour), count,
                           ColourName(state_.dockColour[i]), state_.dockCount[i]);
    }
  }
  if (handler->Moves != state_.moves)
    return fmt::format("moves {} in the game, {} in the model", handler->Moves, state_.moves);
  if (handler->ObjectiveCounter != state_.objectiveCounter)
    return fmt::format("objective {} in the game, {} in the model", handler->ObjectiveCounter, state_.objectiveCounter);
  // The random stream: the same next draw means the same position.
  Random game = Random::Shared();
  // Both generators are local copies, so the draw made for the comparison does not advance the
  // streams the play goes on using.
  rules::RulesRandom model = state_.random;
  if (game.NextUInt() != model.NextUInt()) return "the random streams are at different draws";
  return {};
}

void RulesMirror::OnBotTap(const ItemContainer& stack) {
  if (!difference_.empty()) return;
  ++taps_;
  // lastTap_ still describes the tap before this one, whose effects are what is being compared; at
  // tap 1 it is empty.
  if (std::string d = Compare(); !d.empty()) {
    difference_ = fmt::format("before tap {}: {}{}", taps_, d, lastTap_);
    return;
  }
  const GridPosition pos = stack.GetGridPos();
  // Read before Rules::Tap, which moves state_ on.
  const bool busFullBefore = state_.bus.full;
  const rules::TapEvents events = rules::Rules::Tap(level_, state_, level_.CellAt(pos.x, pos.y));
  const char* whereTo = events.destination == rules::Destination::Bus    ? "the bus"
                        : events.destination == rules::Destination::Dock ? "the dock"
                                                                         : "nowhere";
  std::string left;
  for (int i = 0; i < events.departureCount; ++i) {
    const auto& d = events.departures[static_cast<std::size_t>(i)];
    left += fmt::format("{}{} {} (next {}, {} from the dock)", i ? "; " : ": ", ColourName(d.colour), d.passengers,
                        ColourName(d.next), d.boardedFromDock);
  }
  lastTap_ = fmt::format(" (after a group of {} {} to {}{}, {} bus{} left{}, next tap {:.2f} s on)", events.groupSize,
                         ColourName(events.colour), whereTo, busFullBefore ? " while a full bus counted down" : "",
                         events.departureCount, events.departureCount == 1 ? "" : "es", left, events.seconds);
  // The scene's bot is making this tap, so a refusal by the model is itself a difference.
  if (events.Refused())
    difference_ = fmt::format("tap {} at ({}, {}): refused by the model ({})", taps_, pos.x, pos.y,
                              rules::RefusalName(events.refused));
}

void RulesMirror::Finish(const PlayResult& result) {
  if (!difference_.empty()) return;
  // No further tap comes to move the model on, so a state still in play is settled before the
  // outcomes are compared.
  if (state_.outcome == rules::Outcome::Playing) rules::Rules::Settle(level_, state_);
  const char* model = rules::OutcomeName(state_.outcome);
  const char* game = OutcomeName(result.outcome);
  // The std::string makes this a comparison of characters; two plain char pointers would compare
  // addresses.
  if (std::string(model) != game || state_.moves != result.movesLeft ||
      rules::FailureCauseName(state_.cause) != result.failureCause)
    difference_ = fmt::format("the end: {} {} {} in the game, {} {} {} in the model", game, result.movesLeft,
                              result.failureCause, model, state_.moves, rules::FailureCauseName(state_.cause));
}

}  // namespace curbside
