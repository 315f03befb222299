/*
 * Runs simulation tasks on the rules model: it finds or reads the level, lets the solver, the
 * planner or a simple bot play it, and maps the end state to a PlayResult. The three kinds of
 * player meet in one ModelPlay, so the translation at the end is shared. Levels are kept between
 * calls, while solver and play are made anew for each task.
 */
#include "designer/ModelPlayRunner.h"

#include "search/ModelPlay.h"
#include "search/Solver.h"

namespace curbside {

PlayResult ModelPlayRunner::Play(std::size_t key, const SimulatedLevel& level, const SimulatedBot& bot,
                                 std::int32_t seed, std::int32_t botSeed) {
  PlayResult result;
  result.level = level.name;
  result.seed = seed;
  result.botSeed = botSeed;
  result.bot = bot.Name();
  result.timed = false;  // the model knows no game seconds and no walks
  // The first use of a key creates a null entry, filled just below. A level that cannot be read
  // stays null and is tried again next time, with its error reported anew. A key must stand for
  // the same level throughout the runner's life, since a cached entry is used without comparing it
  // to `level`.
  auto& model = levels_[key];
  std::string error;
  if (!model) model = ModelLevel::Of(level, dataDir_, error);
  if (!model) {
    result.outcome = PlayResult::Outcome::Crashed;
    result.failureCause = error;
    return result;
  }
  const rules::RulesLevel& rules = model->Level();
  const rules::RulesState start = model->Start(seed, failures_, streak_);
  search::ModelPlay play;
  if (bot.kind == SimulatedBot::Kind::Solver) {
    search::Solver solver(rules, 18);
    const search::SolveResult solved = solver.Solve(start, {1e9, bot.budget});
    if (solved.verdict == search::SolveResult::Verdict::Won) {
      // The solver yields only a list of moves; playing them from the same start produces the end
      // state and counts reported below.
      play = search::ModelPlay::Moves(rules, start, solved.moves);
    } else {
      // Without a solution nothing is played, so the result shows the start's moves as those left
      // and counts as a loss.
      play.end = start;
      play.end.outcome = rules::Outcome::Failed;
      // Only the NoWin verdict is reported as no_win; any other verdict short of a win becomes
      // not_found.
      result.failureCause = solved.verdict == search::SolveResult::Verdict::NoWin ? "no_win" : "not_found";
    }
  } else if (bot.kind == SimulatedBot::Kind::Planner) {
    play = search::ModelPlay::Planned(rules, start, bot.budget, botSeed, true);
  } else {
    const auto policy = bot.kind == SimulatedBot::Kind::Random   ? rules::BotPolicy::Random
                        : bot.kind == SimulatedBot::Kind::Novice ? rules::BotPolicy::Novice
                                                                 : rules::BotPolicy::Greedy;
    play = search::ModelPlay::Bot(rules, start, policy, mistakes_, botSeed, true);
  }
  result.taps = play.taps;
  result.choices = play.choices;
  result.wastedTaps = play.wastedTaps;
  result.dockFilled = play.dockFilled;
  result.movesLeft = play.end.moves;
  if (play.Won()) {
    result.outcome = PlayResult::Outcome::Completed;
  } else if (play.end.outcome == rules::Outcome::Failed) {
    result.outcome = PlayResult::Outcome::Failed;
    // Keeps the cause the solver branch has already set; the model's own cause serves the other
    // losses.
    if (result.failureCause.empty()) result.failureCause = rules::FailureCauseName(play.end.cause);
    if (result.failureCause.empty()) result.failureCause = "out_of_moves_bus";
  } else {
    result.outcome = PlayResult::Outcome::Timeout;  // the bot found nothing to tap while the level went on
  }
  return result;
}

}  // namespace curbside
