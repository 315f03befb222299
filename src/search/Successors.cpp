/*
 * Expands a state by trying taps through Rules and keeping one successor per distinct resulting
 * state. The bot's view supplies the candidates and their groups, and the bot's own choice decides
 * which stack represents its group and which move sorts first. DistinctTaps runs the same
 * expansion and counts only the taps.
 */
#include "search/Successors.h"

#include <algorithm>

namespace curbside::search {

using namespace rules;

void Successors::Of(const RulesLevel& level, const RulesState& state, std::vector<Successor>& out) {
  out.clear();
  if (state.outcome != Outcome::Playing) return;
  BotView view;
  Rules::FillBotView(level, state, view);
  const int greedy = BotChoice::Greedy(view);
  // -2 matches neither a tap nor kSettle (-1), so without a pick the settle move isn't ranked
  // first.
  const int greedyCell = greedy >= 0 ? view.stacks[static_cast<std::size_t>(greedy)].id : -2;
  std::vector<std::uint64_t> seen;
  TapEvents events;
  for (int i = 0; i < view.stackCount; ++i) {
    const BotView::Stack& stack = view.stacks[static_cast<std::size_t>(i)];
    // A group's first stack stands for all of it (the one the bot picks, for the bot's group).
    const bool botsGroup = greedy >= 0 && view.stacks[static_cast<std::size_t>(greedy)].group == stack.group;
    // For other groups this relies on the group number being the index of the group's first stack.
    if (botsGroup ? stack.id != greedyCell : stack.group != i) continue;
    Successor next;
    next.cell = stack.id;
    next.state = Rules::Tapped(level, state, stack.id, &events);
    if (events.Refused()) continue;
    const std::uint64_t hash = next.state.Hash();
    if (std::find(seen.begin(), seen.end(), hash) != seen.end()) continue;
    seen.push_back(hash);
    next.passengers = stack.groupPassengers;
    next.toBus = events.destination == Destination::Bus;
    out.push_back(next);
  }
  if (state.bus.full) {
    Successor wait;
    wait.state = state;
    Rules::Settle(level, wait.state);
    // Settling that changes nothing is dropped, as it would lead a search back to the same state.
    if (!(wait.state == state)) out.push_back(wait);
  }
  std::stable_sort(out.begin(), out.end(), [&](const Successor& a, const Successor& b) {
    // A bot's pick of 4 passengers, bus groups of 8 and 12 and another of 16 come out as 4, 12, 8,
    // 16.
    const auto rank = [&](const Successor& s) { return s.cell == greedyCell ? 0 : s.toBus ? 1 : 2; };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a.passengers > b.passengers;
  });
}

int Successors::DistinctTaps(const RulesLevel& level, const RulesState& state) {
  std::vector<Successor> next;
  Of(level, state, next);
  return static_cast<int>(std::count_if(next.begin(), next.end(), [](const Successor& s) { return s.cell >= 0; }));
}

}  // namespace curbside::search
