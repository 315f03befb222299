#include "search/Solver.h"

#include <algorithm>

#include "search/ModelPlay.h"
#include "search/SolveBounds.h"
#include "search/Successors.h"

namespace curbside::search {

using namespace rules;

Solver::Solver(const RulesLevel& level, int tableBits)
    : level_(level),
      table_(std::size_t{1} << std::clamp(tableBits, 4, 28)),
      mask_((std::uint64_t{1} << std::clamp(tableBits, 4, 28)) - 1) {}

bool Solver::KnownToFail(std::uint64_t hash, std::int32_t tapsLeft) const {
  const Entry& e = table_[hash & mask_];
  return e.hash == hash && e.failedTaps >= tapsLeft;
}

void Solver::NoteFailed(std::uint64_t hash, std::int32_t tapsLeft) {
  Entry& e = table_[hash & mask_];
  if (e.hash == hash) {
    e.failedTaps = std::max(e.failedTaps, tapsLeft);
  } else {
    e = {hash, tapsLeft};  // the newest entry wins its slot
  }
}

Solver::Found Solver::Search(const RulesState& state, std::int32_t tapsLeft, std::vector<int>& line) {
  if (state.outcome == Outcome::Completed) {
    found_ = line;
    return Found::Win;
  }
  if (state.outcome == Outcome::Failed) return Found::None;
  const std::int32_t least = SolveBounds::MinTaps(level_, state);
  if (least == SolveBounds::kNever || least > tapsLeft) return Found::None;
  const std::uint64_t hash = state.Hash();
  if (KnownToFail(hash, tapsLeft)) return Found::None;
  if (clock_->Spend()) return Found::OutOfBudget;
  if (!SolveBounds::Hopeless(level_, state).empty()) {
    NoteFailed(hash, INT32_MAX);
    return Found::None;
  }
  std::vector<Successor> next;
  Successors::Of(level_, state, next);
  bool cut = false;
  for (const Successor& s : next) {
    const std::int32_t cost = s.cell == Successor::kSettle ? 0 : 1;
    if (cost > tapsLeft) continue;
    line.push_back(s.cell);
    const Found found = Search(s.state, tapsLeft - cost, line);
    line.pop_back();
    if (found == Found::Win) return found;
    if (found == Found::OutOfBudget) cut = true;
    if (clock_->Spent()) break;
  }
  if (cut || clock_->Spent()) {
    pruned_ = true;
    return Found::OutOfBudget;
  }
  NoteFailed(hash, tapsLeft);
  return Found::None;
}

SolveResult Solver::Solve(const RulesState& start, const SearchBudget& budget) {
  SearchClock clock(budget);
  SolveResult result;
  const auto finish = [&] {
    result.nodes = clock.Nodes();
    result.seconds = clock.Seconds();
    clock_ = nullptr;
    return result;
  };
  const auto accept = [&](const std::vector<int>& moves) {
    const ModelPlay play = ModelPlay::Moves(level_, start, moves);
    if (!play.Won()) return false;
    result.verdict = SolveResult::Verdict::Won;
    result.moves = play.moves;
    result.movesLeft = play.end.moves;
    return true;
  };
  std::vector<int> line;

  // 1. The built-in bot's win, if it has one.
  const ModelPlay greedy = ModelPlay::Bot(level_, start, BotPolicy::Greedy, 0.0, 0, false);
  if (greedy.Won()) accept(greedy.moves);
  // And the planning bot's, when it is better: it often wins where the bot's greed walks into a loss.
  if (SolveBounds::Hopeless(level_, start).empty()) {
    const ModelPlay planned = ModelPlay::Planned(level_, start, kPlannerIterations, 1, false);
    if (planned.Won() && (result.verdict != SolveResult::Verdict::Won || planned.end.moves > result.movesLeft))
      accept(planned.moves);
  }

  // 2. A proof at the start.
  if (std::string why = SolveBounds::Hopeless(level_, start); !why.empty()) {
    result.verdict = SolveResult::Verdict::NoWin;
    result.complete = true;
    result.proof = std::move(why);
    return finish();
  }

  // 3. Without a win yet: any win at all, on half the budget. Searched to the end, it proves
  //    that nothing wins.
  if (result.verdict != SolveResult::Verdict::Won) {
    SearchClock half({budget.seconds / 2, std::max<std::int64_t>(1, budget.nodes / 2)});
    clock_ = &half;
    pruned_ = false;
    const Found found = Search(start, start.moves, line);
    clock.Add(half.Nodes());
    if (found == Found::Win) {
      accept(found_);
    } else if (found == Found::None && !pruned_) {
      result.verdict = SolveResult::Verdict::NoWin;
      result.complete = true;
      result.depthSearched = start.moves;
      result.proof = "every play of the level's " + std::to_string(start.moves) + " moves was searched";
      return finish();
    }
  }
  clock_ = &clock;

  // 4. Iterative deepening on the taps, for a win with fewer taps than the best so far, on
  //    most of what is left of the budget.
  const std::int32_t least = SolveBounds::MinTaps(level_, start);
  const std::int32_t ceiling =
      result.verdict == SolveResult::Verdict::Won ? start.moves - result.movesLeft - 1 : start.moves;
  bool exhausted = true;
  const double left = std::max(0.0, budget.seconds - clock.Seconds());
  SearchClock deepening({left * 0.6, std::max<std::int64_t>(1, budget.nodes - clock.Nodes())});
  clock_ = &deepening;
  for (std::int32_t limit = least == SolveBounds::kNever ? ceiling + 1 : least; limit <= ceiling; ++limit) {
    pruned_ = false;
    line.clear();
    const Found found = Search(start, limit, line);
    if (found == Found::Win && accept(found_)) {
      result.complete = true;  // every shorter limit held no win
      result.depthSearched = limit;
      return finish();
    }
    if (found == Found::OutOfBudget || pruned_) {
      exhausted = false;
      break;
    }
    result.depthSearched = limit;
  }
  clock.Add(deepening.Nodes());
  clock_ = &clock;
  if (exhausted) {
    // Every limit up to the ceiling was searched: the incumbent is the best, or nothing wins.
    result.complete = true;
    if (result.verdict != SolveResult::Verdict::Won) {
      result.verdict = SolveResult::Verdict::NoWin;
      result.proof = "every play of the level's " + std::to_string(start.moves) + " moves was searched";
    }
    return finish();
  }

  // 5. The rest: from the best win down, any win with one tap fewer, again and again. A limit
  //    searched to the end without a win proves the best so far the most possible.
  while (result.verdict == SolveResult::Verdict::Won && !clock.Spent()) {
    const std::int32_t limit = start.moves - result.movesLeft - 1;
    if (limit < 0) break;
    pruned_ = false;
    line.clear();
    const Found found = Search(start, limit, line);
    if (found == Found::Win && accept(found_)) continue;
    if (found == Found::None && !pruned_) result.complete = true;
    break;
  }
  return finish();
}

}  // namespace curbside::search
