/*
 * Judges whether a level can be won by playing its rules model from several seeds, first with the
 * greedy bot and, where that loses, with a search limited in time. The outcomes are counted over
 * all seeds, and only then does Check choose between an error, a warning and no finding.
 */
#include "designer/SolveCheck.h"

#include <fmt/format.h>

#include "designer/ModelLevel.h"
#include "search/ModelPlay.h"
#include "search/Solver.h"

namespace curbside {

std::vector<CheckFinding> SolveCheck::Check(const SimulatedLevel& level, const std::string& file) const {
  std::string error;
  const auto model = ModelLevel::Of(level, dataDir_.string(), error);
  if (!model) return {{file, 0, 0, true, "not searched: " + error}};
  std::vector<std::int32_t> seeds{model->PlayerSeed()};
  // The player's seed is already in the list and is skipped here: with player seed 2 and four
  // seeds wanted, the list becomes 2, 1, 3, 4.
  for (std::int32_t s = 1; static_cast<int>(seeds.size()) < seeds_; ++s)
    if (s != seeds.front()) seeds.push_back(s);
  int proved = 0;
  int solverWins = 0;
  int greedyWins = 0;
  std::string proof;
  for (std::int32_t seed : seeds) {
    const rules::RulesState start = model->Start(seed, 0, 0);
    // A greedy win spares the search and also rules out both findings below.
    if (search::ModelPlay::Bot(model->Level(), start, rules::BotPolicy::Greedy, 0.0, seed, false).Won()) {
      ++greedyWins;
      continue;
    }
    search::Solver solver(model->Level(), 18);
    const search::SolveResult result = solver.Solve(start, {secondsPerSeed_, INT64_C(1) << 62});
    if (result.verdict == search::SolveResult::Verdict::Won) ++solverWins;
    // A search that ends undecided is not counted, so one such seed prevents the error.
    if (result.verdict == search::SolveResult::Verdict::NoWin) {
      ++proved;
      if (proof.empty()) proof = result.proof;
    }
  }
  std::string seedList;
  for (std::size_t i = 0; i < seeds.size(); ++i) seedList += (i ? ", " : "") + std::to_string(seeds[i]);
  if (proved == static_cast<int>(seeds.size()))
    return {{file, 0, 0, false,
             fmt::format("no seed tried ({}) can be won: {}", seedList, proof)}};
  if (greedyWins == 0 && solverWins > 0)
    return {{file, 0, 0, true,
             fmt::format("only a search wins it: the built-in bot loses on every seed tried ({}), a solver wins {} of "
                         "them",
                         seedList, solverWins)}};
  return {};
}

}  // namespace curbside
