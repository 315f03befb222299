/*
 * Renders the outcome of one level's solve three ways: a one-line summary, a tap script and a JSON
 * object. Everything comes from the struct's own fields, and nothing is changed. The script starts
 * with the summary as a comment. Script and JSON both split a cell number into x and y by the
 * board's width, so width must be nonzero before either one handles a tap.
 */
#include "designer/SolveReport.h"

#include <fmt/format.h>

#include "search/Successors.h"

namespace curbside {

using search::SolveResult;

namespace {

const char* VerdictName(SolveResult::Verdict verdict) {
  switch (verdict) {
    case SolveResult::Verdict::Won:
      return "won";
    case SolveResult::Verdict::NoWin:
      return "no_win";
    case SolveResult::Verdict::Unknown:
      return "unknown";
  }
  return "unknown";
}

}  // namespace

std::string SolveReport::Line() const {
  const std::string where = fmt::format("{} seed {}: ", level, seed);
  const std::string cost = fmt::format("{:.2f} s, {} nodes", result.seconds, result.nodes);
  // Zero moves left is still a win, so only a negative count reads as a loss.
  const std::string greedy =
      greedyMovesLeft >= 0 ? fmt::format("the greedy bot wins with {}", greedyMovesLeft) : "the greedy bot loses";
  switch (result.verdict) {
    case SolveResult::Verdict::Won:
      // Settle entries in the move list are waits, not taps, and are left out of the count: two
      // cells with a settle between them read as 2 taps.
      return where + fmt::format("won with {} moves left in {} taps ({}; {}), {}", result.movesLeft,
                                 std::count_if(result.moves.begin(), result.moves.end(),
                                               [](int m) { return m != search::Successor::kSettle; }),
                                 result.complete ? "the most possible: the search was complete"
                                                 : fmt::format("the search was not complete: every play of up to {} "
                                                               "taps was searched",
                                                               result.depthSearched),
                                 greedy, cost);
    case SolveResult::Verdict::NoWin:
      return where + "no win exists with this seed: " + result.proof + ", " + cost;
    case SolveResult::Verdict::Unknown:
      return where + fmt::format("no win found, and the search was not complete (every play of up to {} taps was "
                                 "searched), {}",
                                 result.depthSearched, cost);
  }
  return where;
}

std::string SolveReport::Script() const {
  std::string text = "# " + Line() + "\n";
  // Without a win the script is just the summary comment, with no commands to play.
  if (result.verdict != SolveResult::Verdict::Won) return text;
  text += fmt::format("# play: curbside --headless --level-file {} --seed {} --save-dir EMPTY-DIR --script THIS-FILE\n",
                      levelFile.empty() ? "LEVEL" : levelFile, seed);
  text += "press start\n";
  for (int move : result.moves) {
    // The settle marker is not a cell, so it must be caught before the division below.
    if (move == search::Successor::kSettle) {
      text += "settle\nwait 2  # the full bus leaves before the next tap\n";
      continue;
    }
    // Cells are numbered row by row: on a board 5 wide, move 13 becomes "tap 3 2" (13 % 5 and 13 /
    // 5).
    text += fmt::format("settle\ntap {} {}\n", move % width, move / width);
  }
  return text + "settle\nwait 3\n";
}

nlohmann::ordered_json SolveReport::Json() const {
  nlohmann::ordered_json json;
  json["level"] = level;
  json["seed"] = seed;
  json["verdict"] = VerdictName(result.verdict);
  json["complete"] = result.complete;
  // Null stands for "no win", which keeps it apart from a win with 0 moves left.
  json["moves_left"] = result.verdict == SolveResult::Verdict::Won ? nlohmann::ordered_json(result.movesLeft) : nullptr;
  nlohmann::ordered_json taps = nlohmann::ordered_json::array();
  for (int move : result.moves)
    taps.push_back(move == search::Successor::kSettle ? nlohmann::ordered_json("settle")
                                                      : nlohmann::ordered_json({move % width, move / width}));
  json["taps"] = std::move(taps);
  json["greedy_moves_left"] = greedyMovesLeft >= 0 ? nlohmann::ordered_json(greedyMovesLeft) : nullptr;
  json["proof"] = result.proof;
  json["depth_searched"] = result.depthSearched;
  json["seconds"] = result.seconds;
  json["nodes"] = result.nodes;
  return json;
}

}  // namespace curbside
