/*
 * Turns raw play results into per-level statistics and renders them three ways. From puts the
 * plays in index order and groups them into levels; Table, Json and Csv then only read the
 * finished report, so they can be called in any order. Crashed plays are kept apart: they do not
 * enter the level statistics or the CSV, and only the JSON lists them.
 */
#include "designer/SimulationReport.h"

#include <fmt/format.h>

namespace curbside {

namespace {

// Both branches are spelled as JSON values because the conditional needs one common type; a
// missing value becomes null rather than 0, which would read as a real count.
nlohmann::ordered_json OrNull(const std::optional<std::int32_t>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

std::string OrDash(const std::optional<std::int32_t>& value) { return value ? std::to_string(*value) : "-"; }

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside a quoted field is doubled, so a"b comes out as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

SimulationReport SimulationReport::From(const std::string& bot, std::int32_t seed, std::int32_t playsPerLevel,
                                        const std::vector<std::string>& levelOrder, std::vector<PlayResult> finished,
                                        std::vector<PlayResult> crashes) {
  SimulationReport report;
  report.bot = bot;
  report.seed = seed;
  report.playsPerLevel = playsPerLevel;
  // Plays may arrive in whatever order they finished. Sorting by index makes the output
  // independent of that order.
  std::sort(finished.begin(), finished.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  std::sort(crashes.begin(), crashes.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  report.plays = std::move(finished);
  report.crashes = std::move(crashes);
  for (std::size_t i = 0; i < levelOrder.size(); ++i) {
    // Holds pointers into report.plays, so the sort and the move above must come first and the
    // vector must not change during this loop.
    std::vector<const PlayResult*> mine;
    // A play's index encodes its level: level i owns playsPerLevel consecutive indexes. With 100
    // plays per level, level 2 owns 200 to 299. The cast comes before the multiplication so that
    // the product is computed in 64 bits.
    const auto first = static_cast<std::int64_t>(i) * playsPerLevel;
    for (const PlayResult& play : report.plays)
      if (play.index >= first && play.index < first + playsPerLevel) mine.push_back(&play);
    report.levels.push_back(LevelStats::Of(levelOrder[i], mine));
  }
  return report;
}

std::string SimulationReport::Table() const {
  // Starts at the length of the heading "level" and grows to the longest level name, so both
  // heading rows and the data rows line up.
  std::size_t width = 5;
  for (const LevelStats& s : levels) width = std::max(width, s.level.size());
  std::string out = fmt::format("{:<{}}  {:>6} {:>6}  {:>20}  {:>14}  {:>5} {:>8}  {:>6} {:>6} {:>6} {:>6} {:>6}  {:>9}\n",
                                "level", width, "plays", "wins", "win rate (95 % CI)", "moves left", "taps", "seconds",
                                "not to", "bus not", "no", "out of", "time", "fail-safes");
  out += fmt::format("{:<{}}  {:>6} {:>6}  {:>20}  {:>14}  {:>5} {:>8}  {:>6} {:>6} {:>6} {:>6} {:>6}  {:>9}\n", "",
                     width, "", "", "", "p5/p50/p95", "p50", "p50", "bus", "full", "bus", "moves", "out", "per play");
  for (const LevelStats& s : levels) {
    // Rates are fractions, scaled here to percent. A rate of 0.5 with bounds 0.402 and 0.598 gives
    // " 50.0 % (40.2- 59.8)", exactly the 20 characters of its column. A level without plays shows
    // a dash.
    const std::string rate = s.plays ? fmt::format("{:5.1f} % ({:4.1f}-{:5.1f})", 100 * s.winRate, 100 * s.winRateLow,
                                                   100 * s.winRateHigh)
                                     : "-";
    const std::string moves =
        fmt::format("{}/{}/{}", OrDash(s.movesLeftP5), OrDash(s.movesLeftP50), OrDash(s.movesLeftP95));
    out += fmt::format("{:<{}}  {:>6} {:>6}  {:>20}  {:>14}  {:>5} {:>8.1f}  {:>6} {:>6} {:>6} {:>6} {:>6}  {:>9.2f}\n",
                       s.level, width, s.plays, s.wins, rate, moves, s.tapsP50, s.gameSecondsP50,
                       s.failures.at("not_to_bus"), s.failures.at("bus_not_full"), s.failures.at("no_bus"),
                       s.failures.at("out_of_moves_bus"), s.failures.at("timeout"), s.failSafesPerPlay);
  }
  return out;
}

nlohmann::ordered_json SimulationReport::Json() const {
  // The ordered type keeps keys in the order they are inserted, so the assignments below fix the
  // layout of the output.
  nlohmann::ordered_json json;
  json["bot"] = bot;
  json["seed"] = seed;
  json["plays"] = playsPerLevel;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const LevelStats& s : levels) {
    nlohmann::ordered_json level;
    level["level"] = s.level;
    level["plays"] = s.plays;
    level["wins"] = s.wins;
    level["win_rate"] = s.winRate;
    level["win_rate_low"] = s.winRateLow;
    level["win_rate_high"] = s.winRateHigh;
    level["moves_left"] = {{"p5", OrNull(s.movesLeftP5)}, {"p50", OrNull(s.movesLeftP50)}, {"p95", OrNull(s.movesLeftP95)}};
    level["taps_p50"] = s.tapsP50;
    level["game_seconds_p50"] = s.gameSecondsP50;
    nlohmann::ordered_json failures = nlohmann::ordered_json::object();
    // Follows the order of Causes() rather than that of the map, so each level lists its failures
    // alike.
    for (const std::string& cause : LevelStats::Causes()) failures[cause] = s.failures.at(cause);
    level["failures"] = std::move(failures);
    level["fail_safes_per_play"] = s.failSafesPerPlay;
    list.push_back(std::move(level));
  }
  json["levels"] = std::move(list);
  nlohmann::ordered_json crashed = nlohmann::ordered_json::array();
  for (const PlayResult& c : crashes) crashed.push_back({{"level", c.level}, {"seed", c.seed}, {"why", c.failureCause}});
  json["crashes"] = std::move(crashed);
  return json;
}

std::string SimulationReport::Csv() const {
  std::string out = "level,seed,bot,outcome,moves_left,taps,game_seconds,failure_cause,fail_safes\n";
  for (const PlayResult& p : plays)
    out += fmt::format("{},{},{},{},{},{},{:.3f},{},{}\n", CsvField(p.level), p.seed, bot, OutcomeName(p.outcome),
                       p.movesLeft, p.taps, p.gameSeconds, p.failureCause, p.failSafes);
  return out;
}

}  // namespace curbside
