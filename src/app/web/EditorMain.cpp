#include <emscripten.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "designer/CurveBands.h"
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
          {"failures", failures},
          {"choices_per_tap", s.choicesPerTap},
          {"wasted_tap_share", s.wastedTapShare},
          {"dock_filled_share", s.dockFilledShare}};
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

// The figures of every bot's plays and the band's verdict: `plays` is {"BOT": [PlayResult::ToJson
// ...]}, `band` a band of levels/curve.bands. {"bots": {"BOT": figures}, "misses": [what the
// figures miss of the band and of the design bands]}, as simulate's table and verdicts have
// them (LevelStats, CurveBands); "null" for text that is no such object.
EMSCRIPTEN_KEEPALIVE const char* curbside_editor_summary(const char* playsJson, const char* band) {
  const nlohmann::json plays = nlohmann::json::parse(playsJson, nullptr, false);
  if (!plays.is_object()) return "null";
  std::map<std::string, std::vector<curbside::PlayResult>> results;
  for (const auto& [bot, list] : plays.items()) {
    if (!list.is_array()) return "null";
    std::vector<curbside::PlayResult>& out = results[bot];
    out.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
      if (!curbside::PlayResult::FromJson(list[i], out[i])) return "null";
  }
  std::map<std::string, curbside::LevelStats> stats;
  std::map<std::string, const curbside::LevelStats*> byBot;
  nlohmann::json bots = nlohmann::json::object();
  for (const auto& [bot, list] : results) {
    std::vector<const curbside::PlayResult*> finished;
    for (const curbside::PlayResult& r : list) finished.push_back(&r);
    stats[bot] = curbside::LevelStats::Of("draft", finished);
    byBot[bot] = &stats[bot];
    bots[bot] = SummaryJson(stats[bot]);
  }
  static const curbside::CurveBands bands = curbside::CurveBands::Load(kDataDir);
  reply = nlohmann::json{{"bots", bots}, {"misses", bands.MissesOfBand(band, byBot)}}.dump();
  return reply.c_str();
}
}

int main() { return 0; }
