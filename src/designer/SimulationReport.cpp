/*
 * Turns the results of plays into statistics and verdicts per level, and renders them as a text
 * table, JSON or CSV. A report is filled either by From, out of raw play results, or by Compare,
 * out of JSON in the form that Json writes; the rendering methods then only read it. The levels,
 * the verdicts and the levels inside each series are parallel lists, so one index means the same
 * level in all of them. A single series is shown flat with a verdict beside each level, while
 * several are shown one after another, followed by a ladder that carries the verdicts.
 */
#include "designer/SimulationReport.h"

#include <algorithm>
#include <fmt/format.h>

namespace curbside {

namespace {

std::string OrDash(const std::optional<std::int32_t>& value) { return value ? std::to_string(*value) : "-"; }

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside the text is doubled, so a"b is written as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Gives a dash when no target applied, "yes" when the level was judged without a miss, and
// otherwise the misses joined, as in "no: a, b".
std::string VerdictText(const SimulationReport::Verdict& v) {
  if (!v.judged) return "-";
  if (v.misses.empty()) return "yes";
  std::string text = "no: ";
  for (std::size_t i = 0; i < v.misses.size(); ++i) text += (i ? ", " : "") + v.misses[i];
  return text;
}

// An unjudged level becomes null, which keeps it apart from a level that was judged and has an
// empty list of misses.
nlohmann::ordered_json VerdictJson(const SimulationReport::Verdict& v) {
  if (!v.judged) return nullptr;
  return {{"met", v.misses.empty()}, {"misses", v.misses}};
}

std::string SeriesTable(const SimulationReport& report, const SimulationReport::Series& series, bool withVerdict) {
  // Five is the length of the heading "level", so the first column never gets narrower than its
  // own title.
  std::size_t width = 5;
  for (const LevelStats& s : series.levels) width = std::max(width, s.level.size());
  // Serves both heading lines. Its widths must stay in step with the row format further down,
  // where "{:>5.0f}%" fills the six places of "{:>6}" here. The first field takes two arguments,
  // the text and then its width.
  const char* head = "{:<{}}  {:>6} {:>6}  {:>20}  {:>14}  {:>5} {:>8}  {:>6} {:>6} {:>6} {:>6} {:>6}  {:>9}  {:>7} {:>6} {:>6}";
  std::string out = fmt::format(fmt::runtime(head), "level", width, "plays", "wins", "win rate (95 % CI)", "moves left",
                                "taps", "seconds", "not to", "bus not", "no", "out of", "time", "fail-safes", "choices",
                                "wasted", "dock");
  out += withVerdict ? "  met\n" : "\n";
  out += fmt::format(fmt::runtime(head), "", width, "", "", "", "p5/p50/p95", "p50", "p50", "bus", "full", "bus", "moves",
                     "out", "per play", "per tap", "taps", "fills");
  out += "\n";
  for (std::size_t i = 0; i < series.levels.size(); ++i) {
    const LevelStats& s = series.levels[i];
    // Shares are kept as 0 to 1 and printed times 100: a rate of 0.5 with the interval 0.4 to 0.6
    // gives " 50.0 % (40.0- 60.0)", which is just the 20 characters of the column. A level without
    // plays has no rate to show.
    const std::string rate = s.plays ? fmt::format("{:5.1f} % ({:4.1f}-{:5.1f})", 100 * s.winRate, 100 * s.winRateLow,
                                                   100 * s.winRateHigh)
                                     : "-";
    const std::string moves =
        fmt::format("{}/{}/{}", OrDash(s.movesLeftP5), OrDash(s.movesLeftP50), OrDash(s.movesLeftP95));
    // The failure counts are read with at(), which throws on an absent key, so all five causes
    // must be present even where their count is zero. Seconds and fail-safes are dashes for
    // untimed plays.
    out += fmt::format(
        "{:<{}}  {:>6} {:>6}  {:>20}  {:>14}  {:>5} {:>8}  {:>6} {:>6} {:>6} {:>6} {:>6}  {:>9}  {:>7.2f} {:>5.0f}% {:>5.0f}%",
        s.level, width, s.plays, s.wins, rate, moves, s.tapsP50, s.timed ? fmt::format("{:.1f}", s.gameSecondsP50) : "-",
        s.failures.at("not_to_bus"), s.failures.at("bus_not_full"), s.failures.at("no_bus"),
        s.failures.at("out_of_moves_bus"), s.failures.at("timeout"),
        s.timed ? fmt::format("{:.2f}", s.failSafesPerPlay) : "-", s.choicesPerTap, 100 * s.wastedTapShare,
        100 * s.dockFilledShare);
    // The verdict is found by the row's index, so with withVerdict set the report needs a verdict
    // for each level of the series.
    out += withVerdict ? "  " + VerdictText(report.verdicts[i]) + "\n" : "\n";
  }
  return out;
}

// Prints one row per level and one column per bot. Every series must hold as many levels as the
// report, because all are read with the same index.
std::string LadderTable(const SimulationReport& report) {
  std::size_t width = 5;
  for (const auto& level : report.levels) width = std::max(width, level.name.size());
  std::string out = fmt::format("{:<{}}", "level", width);
  // Names are cut to 8 characters to fit the column; below it, a rate of 6 places plus " %" takes
  // the same 8.
  for (const auto& series : report.series) out += fmt::format("  {:>8}", series.bot.substr(0, 8));
  out += "  ladder  met\n";
  for (std::size_t i = 0; i < report.levels.size(); ++i) {
    out += fmt::format("{:<{}}", report.levels[i].name, width);
    for (const auto& series : report.series) out += fmt::format("  {:>6.1f} %", 100 * series.levels[i].winRate);
    out += fmt::format("  {:<6}  {}\n", report.LadderHolds(i) ? "holds" : "broken", VerdictText(report.verdicts[i]));
  }
  return out;
}

}  // namespace

SimulationReport SimulationReport::From(const std::vector<std::string>& bots, std::int32_t seed,
                                        std::int32_t playsPerLevel, std::vector<Level> levels,
                                        std::vector<PlayResult> finished, std::vector<PlayResult> crashes,
                                        const CurveBands& bands) {
  SimulationReport report;
  report.seed = seed;
  report.playsPerLevel = playsPerLevel;
  report.levels = std::move(levels);
  // Sorting by task index makes the report independent of the order in which the results came in.
  std::sort(finished.begin(), finished.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  std::sort(crashes.begin(), crashes.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  report.plays = std::move(finished);
  report.crashes = std::move(crashes);
  const auto levelCount = static_cast<std::int64_t>(report.levels.size());
  for (std::size_t b = 0; b < bots.size(); ++b) {
    Series series{bots[b], {}};
    for (std::int64_t i = 0; i < levelCount; ++i) {
      std::vector<const PlayResult*> mine;
      // Tasks count through the plays of a level, then the levels, then the bots. With 3 levels of
      // 10 plays, bot 1 on level 2 owns the tasks from (1 * 3 + 2) * 10 = 50 up to 59. The cast
      // makes the whole product 64 bits wide.
      const std::int64_t first = (static_cast<std::int64_t>(b) * levelCount + i) * playsPerLevel;
      // Matching by index instead of by position keeps the groups right when some tasks have no
      // finished play; the list is then shorter, or empty. It holds pointers into report.plays,
      // which therefore must not be changed during this loop.
      for (const PlayResult& play : report.plays)
        if (play.index >= first && play.index < first + playsPerLevel) mine.push_back(&play);
      series.levels.push_back(LevelStats::Of(report.levels[static_cast<std::size_t>(i)].name, mine));
      // Taken from the list of bots, so a level without finished plays still names its bot.
      series.levels.back().bot = bots[b];
    }
    report.series.push_back(std::move(series));
  }
  for (Level& level : report.levels) {
    // A level that belongs to no band gets an empty string, and Json then leaves the key out.
    level.band = bands.BandOf(level.dataName).value_or("");
    level.noviceTarget = bands.NoviceTarget(level.dataName);
  }
  // Judging waits until every series is complete, because the bands look at the figures of all
  // bots on a level together.
  for (std::size_t i = 0; i < report.levels.size(); ++i) {
    std::map<std::string, const LevelStats*> byBot;
    // These pointers lead into report.series, which must not grow while they are in use. If a bot
    // is listed twice, its last series is the one judged.
    for (const Series& s : report.series) byBot[s.bot] = &s.levels[i];
    Verdict verdict;
    verdict.judged = bands.Judges(report.levels[i].dataName, byBot);
    if (verdict.judged) verdict.misses = bands.Misses(report.levels[i].dataName, byBot);
    report.verdicts.push_back(std::move(verdict));
  }
  return report;
}

// Works on a local report and moves it to `out` only at the end, so `out` is untouched on failure.
// `labels` needs an entry for each run.
bool SimulationReport::Compare(const std::vector<nlohmann::json>& runs, const std::vector<std::string>& labels,
                               SimulationReport& out, std::string& error) {
  SimulationReport report;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const nlohmann::json& run = runs[r];
    std::vector<const nlohmann::json*> parts;
    // A run of several bots nests one object per bot under "runs"; a run of one bot has its levels
    // at the top, so the whole document is its only part. A document that is not an object also
    // takes the second way and is refused by the check for "levels".
    if (run.contains("runs") && run["runs"].is_array()) {
      for (const auto& part : run["runs"]) parts.push_back(&part);
    } else {
      parts.push_back(&run);
    }
    for (const nlohmann::json* part : parts) {
      if (!part->contains("levels") || !(*part)["levels"].is_array()) {
        error = labels[r] + ": not the JSON of curbside simulate (no \"levels\")";
        return false;
      }
      // Label "old" and bot "greedy" make the series "old greedy", which keeps the same bot apart
      // across runs.
      Series series{labels[r] + " " + part->value("bot", std::string("?")), {}};
      for (const auto& level : (*part)["levels"]) {
        LevelStats stats;
        if (!LevelStats::FromJson(level, stats)) {
          error = labels[r] + ": a level of \"levels\" is not simulate's form";
          return false;
        }
        stats.bot = series.bot;
        series.levels.push_back(std::move(stats));
      }
      report.series.push_back(std::move(series));
    }
    // The head of the report comes from the first run alone, with defaults for the keys it lacks.
    if (r == 0) {
      report.seed = run.value("seed", 1);
      report.playsPerLevel = run.value("plays", 0);
      report.build = run.value("build", std::string());
      report.date = run.value("date", std::string());
    }
  }
  // Levels paired by place: the first run's names, or both where they differ.
  std::size_t count = SIZE_MAX;
  // The shortest series decides how many levels are compared; the resize below drops the surplus
  // at the end of the others.
  for (const Series& s : report.series) count = std::min(count, s.levels.size());
  if (report.series.empty() || count == 0) {
    error = "nothing to compare: no levels";
    return false;
  }
  for (Series& s : report.series) s.levels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = report.series.front().levels[i].level;
    for (const Series& s : report.series)
      if (s.levels[i].level != report.series.front().levels[i].level) name += " / " + s.levels[i].level;
    report.levels.push_back({name, {}, {}, {}, std::nullopt});
    // An unjudged verdict keeps this list as long as the levels, and Table shows it as a dash.
    report.verdicts.push_back({});
  }
  out = std::move(report);
  return true;
}

// The pointer leads into `series` and holds only until that list changes. Of several equal names
// the first is found.
const SimulationReport::Series* SimulationReport::Of(const std::string& bot) const {
  for (const Series& s : series)
    if (s.bot == bot) return &s;
  return nullptr;
}

bool SimulationReport::LadderHolds(std::size_t level) const {
  for (std::size_t b = 1; b < series.size(); ++b) {
    const LevelStats& stronger = series[b - 1].levels[level];
    const LevelStats& weaker = series[b].levels[level];
    if (weaker.winRateLow > stronger.winRateHigh) return false;
  }
  return true;
}

std::string SimulationReport::Table() const {
  if (series.size() == 1) return SeriesTable(*this, series.front(), true);
  std::string out;
  for (const Series& s : series) out += "bot " + s.bot + "\n" + SeriesTable(*this, s, false) + "\n";
  return out + "ladder (win rates, bots in the order given)\n" + LadderTable(*this);
}

nlohmann::ordered_json SimulationReport::Json() const {
  const auto seriesJson = [&](const Series& s, bool withVerdicts) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < s.levels.size(); ++i) {
      nlohmann::ordered_json level = s.levels[i].Json();
      level["hash"] = levels[i].contentHash;
      if (!levels[i].band.empty()) level["band"] = levels[i].band;
      if (withVerdicts) level["verdict"] = VerdictJson(verdicts[i]);
      list.push_back(std::move(level));
    }
    return list;
  };
  nlohmann::ordered_json json;
  if (series.size() == 1) json["bot"] = series.front().bot;
  if (series.size() > 1) {
    nlohmann::ordered_json bots = nlohmann::ordered_json::array();
    for (const Series& s : series) bots.push_back(s.bot);
    json["bots"] = std::move(bots);
  }
  json["seed"] = seed;
  json["plays"] = playsPerLevel;
  json["build"] = build;
  json["date"] = date;
  // Compare tells the two forms apart by the key "runs", so the names of these keys must change in
  // both places.
  if (series.size() == 1) {
    json["levels"] = seriesJson(series.front(), true);
  } else {
    nlohmann::ordered_json runs = nlohmann::ordered_json::array();
    for (const Series& s : series) runs.push_back({{"bot", s.bot}, {"levels", seriesJson(s, false)}});
    json["runs"] = std::move(runs);
    nlohmann::ordered_json ladder = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < levels.size(); ++i) {
      nlohmann::ordered_json entry;
      entry["level"] = levels[i].name;
      entry["hash"] = levels[i].contentHash;
      nlohmann::ordered_json rates = nlohmann::ordered_json::object();
      for (const Series& s : series) rates[s.bot] = s.levels[i].winRate;
      entry["win_rates"] = std::move(rates);
      entry["ladder_holds"] = LadderHolds(i);
      // The lookup needs the bare bot names. Series made by Compare carry a label in front, so
      // their gap is null, as it is when either bot did not play.
      const Series* greedy = Of("greedy");
      const Series* random = Of("random");
      entry["greedy_random_gap"] =
          greedy && random ? nlohmann::ordered_json(greedy->levels[i].winRate - random->levels[i].winRate) : nullptr;
      entry["verdict"] = VerdictJson(verdicts[i]);
      ladder.push_back(std::move(entry));
    }
    json["ladder"] = std::move(ladder);
  }
  // Crashed plays enter none of the statistics that From builds; in the JSON they show up only in
  // this list.
  nlohmann::ordered_json crashed = nlohmann::ordered_json::array();
  for (const PlayResult& c : crashes)
    crashed.push_back({{"level", c.level}, {"bot", c.bot}, {"seed", c.seed}, {"why", c.failureCause}});
  json["crashes"] = std::move(crashed);
  return json;
}

std::string SimulationReport::Csv() const {
  // The heading and the format string name the same 13 columns in the same order, so a new column
  // needs both. Only the level passes through CsvField; bot and failure cause are written as they
  // are and must hold no comma or quote.
  std::string out =
      "level,seed,bot,outcome,moves_left,taps,game_seconds,failure_cause,fail_safes,bot_seed,choices,wasted_taps,"
      "dock_filled\n";
  // The rules model knows no time and no walks: its plays leave those two fields empty.
  for (const PlayResult& p : plays)
    out += fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{}\n", CsvField(p.level), p.seed, p.bot,
                       OutcomeName(p.outcome), p.movesLeft, p.taps, p.timed ? fmt::format("{:.3f}", p.gameSeconds) : "",
                       p.failureCause, p.timed ? std::to_string(p.failSafes) : "", p.botSeed, p.choices, p.wastedTaps,
                       p.dockFilled ? 1 : 0);
  return out;
}

}  // namespace curbside
