#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "designer/EditorChecker.h"
#include "designer/LevelStats.h"
#include "rules/Rules.h"

// The level editor's WebAssembly (web/editor.mjs loads it): the game's own level checks, run on
// each draft the designer paints.

namespace {

constexpr const char* kDataDir = "/levels";
constexpr const char* kDraftFile = "/draft/level.json";

std::unique_ptr<curbside::EditorChecker> checker;
std::string reply;  // the last text handed to the page; valid until the next call

nlohmann::json OrNull(const std::optional<std::int32_t>& value) { return value ? nlohmann::json(*value) : nlohmann::json(); }

// The figures of `simulate`'s table for one bot's plays, with the names of its --json.
nlohmann::json SummaryJson(const curbside::LevelStats& s) {
  nlohmann::json failures = nlohmann::json::object();
  for (const std::string& cause : curbside::LevelStats::Causes()) failures[cause] = s.failures.at(cause);
  return {{"plays", s.plays},
          {"wins", s.wins},
          {"win_rate", s.winRate},
          {"win_rate_low", s.winRateLow},
          {"win_rate_high", s.winRateHigh},
          {"moves_left", {{"p5", OrNull(s.movesLeftP5)}, {"p50", OrNull(s.movesLeftP50)}, {"p95", OrNull(s.movesLeftP95)}}},
          {"taps_p50", s.tapsP50},
          {"failures", failures}};
}

}  // namespace

extern "C" {
// Loads the game's data; 0 (with the errors on the console) when it does not load.
EMSCRIPTEN_KEEPALIVE int curbside_editor_start() {
  checker = std::make_unique<curbside::EditorChecker>();
  curbside::DataErrors errors;
  if (checker->Load(kDataDir, kDraftFile, errors)) return 1;
  for (const auto& m : errors.Messages()) std::fprintf(stderr, "error: %s\n", m.c_str());
  checker.reset();
  return 0;
}

// The findings of `curbside check` for a level file's text, as JSON (EditorChecker::Check).
EMSCRIPTEN_KEEPALIVE const char* curbside_editor_check(const char* levelText) {
  reply = checker ? checker->Check(levelText).dump() : "null";
  return reply.c_str();
}

// The colours the level's set-up deals a player who starts it with `seed` (a new player of a
// level file: 1), by the rules model: rows as the file reads them (back row first), a colour
// digit 1 .. 6 for each board stack, 0 for a cell without one (supply stacks too: they stay off
// the screen). "null" when the model cannot play the text.
EMSCRIPTEN_KEEPALIVE const char* curbside_editor_dealt_board(const char* levelText, int seed) {
  using namespace curbside::rules;
  LevelSpec spec;
  RulesLevel level;
  std::string error;
  if (!LevelSpec::Read(levelText, spec).empty() || !RulesLevel::From(spec, RulesScene{}, level, error)) return "null";
  const RulesState state = Rules::Start(level, seed);
  nlohmann::json rows = nlohmann::json::array();
  for (int y = level.Height() - 1; y >= 0; --y) {
    nlohmann::json row = nlohmann::json::array();
    for (int x = 0; x < level.Width(); ++x) {
      const int cell = level.CellAt(x, y);
      const Colour colour = state.board[static_cast<std::size_t>(cell)];
      row.push_back(level.IsStack(cell) && colour != kNoColour ? colour + 1 : 0);
    }
    rows.push_back(std::move(row));
  }
  reply = rows.dump();
  return reply.c_str();
}

// The summary of one bot's plays (a JSON array of PlayResult::ToJson), as LevelStats makes it
// for simulate's table; "null" for text that is no such array.
EMSCRIPTEN_KEEPALIVE const char* curbside_editor_summary(const char* playsJson) {
  const nlohmann::json plays = nlohmann::json::parse(playsJson, nullptr, false);
  if (!plays.is_array()) return "null";
  std::vector<curbside::PlayResult> results(plays.size());
  std::vector<const curbside::PlayResult*> finished;
  for (std::size_t i = 0; i < plays.size(); ++i) {
    if (!curbside::PlayResult::FromJson(plays[i], results[i])) return "null";
    finished.push_back(&results[i]);
  }
  reply = SummaryJson(curbside::LevelStats::Of("draft", finished)).dump();
  return reply.c_str();
}
}

int main() { return 0; }
