/*
 * Chooses a move by growing a search tree from the current state. Each iteration walks down to a
 * node, adds one child if a move is untried, plays on from there with the novice bot and adds the
 * result to the nodes on the path. The tree is rebuilt for each choice, while the random generator
 * carries on, so a result depends on the choices made before it.
 */
#include "search/Planner.h"

#include <algorithm>
#include <cmath>

namespace curbside::search {

using namespace rules;

namespace {

constexpr double kExploration = 0.7;  // UCT's constant: values lie in [0, 1]
constexpr double kRolloutMistakes = 0.25;

}  // namespace

// At least one iteration, because Choose reads the root's first child. The xor keeps the rollouts
// off the seed ModelPlay::Bot would use for the same number.
Planner::Planner(const RulesLevel& level, int iterations, std::int32_t seed)
    : level_(level), iterations_(std::max(1, iterations)), random_(BotChoice::BotSeed(seed) ^ 0x2545f491) {}

// Winning with 4 of 10 moves left gives 0.5 + 0.5 * 5 / 11, about 0.73; ending at 6 of 10 of the
// objective gives 0.27. The cap of 0.45 keeps every unfinished play below every win.
double Planner::Value(const RulesState& end) const {
  if (end.outcome == Outcome::Completed)
    return 0.5 + 0.5 * static_cast<double>(end.moves + 1) / static_cast<double>(startMoves_ + 1);
  const double reached = end.objectiveAmount > 0
                             ? std::min(1.0, static_cast<double>(end.objectiveCounter) / end.objectiveAmount)
                             : 0.0;
  return 0.45 * reached;
}

int Planner::Select(int node) const {
  while (true) {
    const Node& n = tree_[static_cast<std::size_t>(node)];
    if (!n.untried.empty() || n.children.empty()) return node;
    int best = n.children.front();
    double bestScore = -1.0;
    for (int child : n.children) {
      const Node& c = tree_[static_cast<std::size_t>(child)];
      // No division by zero: a child is backed up in the iteration that adds it. Under a parent of
      // 10 visits, a child with 3.0 over 4 visits scores about 1.28 and one with 0.4 over 1 visit
      // about 1.46, so the less explored one is taken.
      const double score = c.value / c.visits + kExploration * std::sqrt(std::log(n.visits) / c.visits);
      if (score > bestScore) {
        bestScore = score;
        best = child;
      }
    }
    node = best;
  }
}

int Planner::Expand(int node) {
  Node& n = tree_[static_cast<std::size_t>(node)];
  // The end of a level has nothing to expand; it is simulated again and gains another visit.
  if (n.untried.empty()) return node;
  Successor next = std::move(n.untried.back());
  n.untried.pop_back();
  Node child;
  child.state = next.state;
  child.move = next.cell;
  child.parent = node;
  Successors::Of(level_, child.state, child.untried);
  // Tried in Successors' order: the bot's pick first.
  std::reverse(child.untried.begin(), child.untried.end());
  tree_.push_back(std::move(child));
  const int id = static_cast<int>(tree_.size()) - 1;
  tree_[static_cast<std::size_t>(node)].children.push_back(id);
  return id;
}

double Planner::Simulate(const RulesState& from) {
  RulesState state = from;
  BotView view;
  while (state.outcome == Outcome::Playing && state.moves > 0) {
    Rules::FillBotView(level_, state, view);
    const int pick = BotChoice::Choose(BotPolicy::Novice, kRolloutMistakes, random_, view);
    if (pick < 0) break;
    if (Rules::Tap(level_, state, view.stacks[static_cast<std::size_t>(pick)].id).Refused()) break;
  }
  // Otherwise a play that stopped with a full bus would be valued by its progress, not by the
  // outcome settling leads to.
  if (state.outcome == Outcome::Playing && state.bus.full) Rules::Settle(level_, state);
  return Value(state);
}

// Each node gets the same value, as there is one player; the root's parent of -1 ends the walk.
void Planner::BackUp(int node, double value) {
  for (; node >= 0; node = tree_[static_cast<std::size_t>(node)].parent) {
    Node& n = tree_[static_cast<std::size_t>(node)];
    ++n.visits;
    n.value += value;
  }
}

int Planner::Choose(const RulesState& state) {
  tree_.clear();
  // The root and at most one node per iteration, so nodes do not move while the tree grows.
  tree_.reserve(static_cast<std::size_t>(iterations_) + 1);
  startMoves_ = std::max(1, state.moves);
  Node root;
  root.state = state;
  Successors::Of(level_, state, root.untried);
  if (root.untried.empty()) return kNone;
  // A forced move needs no search and draws nothing from the generator.
  if (root.untried.size() == 1) return root.untried.front().cell;
  std::reverse(root.untried.begin(), root.untried.end());
  tree_.push_back(std::move(root));
  for (int i = 0; i < iterations_; ++i) {
    const int leaf = Expand(Select(0));
    BackUp(leaf, Simulate(tree_[static_cast<std::size_t>(leaf)].state));
  }
  const Node& top = tree_.front();
  int best = top.children.front();
  // Visits are steadier than the mean, which a few lucky plays can lift. On a tie the child tried
  // first stays.
  for (int child : top.children)
    if (tree_[static_cast<std::size_t>(child)].visits > tree_[static_cast<std::size_t>(best)].visits) best = child;
  return tree_[static_cast<std::size_t>(best)].move;
}

}  // namespace curbside::search
