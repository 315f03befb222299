#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "search/Solver.h"

namespace curbside {

class ModelLevel;

// How a solve of one level reads: a line for the terminal, the script the game plays, the JSON.
struct SolveReport {
  std::string level;
  std::string levelFile;     // the file a script plays (for the hint at its top)
  std::int32_t seed = 0;
  std::int32_t greedyMovesLeft = -1;  // the built-in bot's win on the model; -1 when it loses
  search::SolveResult result;
  int width = 0;             // the board's, to turn cells into grid x, y

  // "first/03 seed 3: won with 9 moves left (best possible: the search was complete), ..."
  std::string Line() const;
  // press start, then `settle` and `tap X Y` for each tap (a wait for a bus let go), then a
  // settle and a wait for the last bus; the summary on top as comments.
  std::string Script() const;
  nlohmann::ordered_json Json() const;
};

}  // namespace curbside
