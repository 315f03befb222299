/*
 * Carries out the solve command: it parses the options, boots a headless session, resolves the
 * levels asked for and searches the rules model of each for a win. Every level passes through the
 * same steps in turn, from model and start state through a greedy play and the solver to the
 * output. A level whose model cannot be built is reported and passed over, and the rest still run.
 * The exit code is 0 on success, 1 when data, a model or a file write failed, and 2 on wrong
 * usage.
 */
#include "designer/SolveCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/GameSession.h"
#include "app/NumberOption.h"
#include "board/LevelFileLoader.h"
#include "designer/LevelSelection.h"
#include "designer/ModelLevel.h"
#include "designer/SolveReport.h"
#include "search/ModelPlay.h"

namespace curbside {

namespace {

struct SolveOptions {
  std::vector<std::string> levels;
  std::string dataDir;
  // When absent, each level is solved with its own player seed, which can differ between levels.
  std::optional<std::int32_t> seed;
  double seconds = 10.0;
  std::int32_t failures = 0;
  std::int32_t streak = 0;
  std::string jsonFile;
  std::string scriptFile;
  std::string scriptsDir;
};

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // The flush brings out write errors that the buffer could hide until the stream is closed. A
  // file that could not be opened fails here too.
  if (out.flush()) return true;
  std::fprintf(stderr, "error: %s: cannot write\n", path.c_str());
  return false;
}

// A level's name as part of a file name: "first/03" -> "first_03"; nothing can leave the folder.
std::string ScriptFileStem(const std::string& level) {
  std::string out;
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // hold for bytes above 127.
  for (char c : level) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.') ? c : '_';
  return out;
}

}  // namespace

int RunSolve(int argc, const char* const* argv) {
  SolveOptions o;
  CLI::App app{"Searches the rules model for the taps that win a level with the most moves left.", "curbside solve"};
  app.add_option("levels", o.levels,
                 "Level files, folders of them, or names of the data's levels (first/03); none: every level of the data");
  app.add_option("--data", o.dataDir, "Directory of scene.json and the level files (default: levels/)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--seed", o.seed, "The game's seed (default: the seed a player of the level gets)");
  app.add_option("--time", o.seconds, "Seconds of search per level (default 10)")->check(NumberOption(0.001, 1e6));
  app.add_option("--failures", o.failures, "Solve as with this many failures on the level saved (default 0)")
      ->check(NumberOption(0, 1000000, /*whole=*/true));
  app.add_option("--streak", o.streak, "Solve as with this win streak saved (default 0)")
      ->check(NumberOption(0, 1000000, /*whole=*/true));
  app.add_option("--json", o.jsonFile, "Write every level's result to this JSON file");
  auto* script = app.add_option("--script", o.scriptFile, "Write the winning script to this file (one level)");
  app.add_option("--scripts", o.scriptsDir, "Write each level's script into this folder as LEVEL.script")
      ->excludes(script);
  // CallForHelp is itself a kind of ParseError, so it must be caught first, or --help would end as
  // a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "curbside solve: %s\nRun with --help for the options.\n", e.what());
    return 2;
  }

  LaunchOptions launch;
  launch.headless = true;
  launch.dataDir = o.dataDir;
  launch.consoleLog = false;
  launch.memoryStore = true;
  GameSession session(launch);
  DataErrors errors;
  std::vector<SimulatedLevel> levels;
  const std::filesystem::path dataDir = o.dataDir.empty() ? GameSession::DefaultDataDir() : std::filesystem::path(o.dataDir);
  // Boot has to come first, since Resolve reads the templates of the booted engine; the || keeps
  // that order and skips Resolve when booting fails.
  if (!session.Boot(errors) ||
      !LevelSelection::Resolve(session.engine().Templates(), dataDir, o.levels, o.streak, levels, errors)) {
    for (const auto& m : errors.Messages()) std::fprintf(stderr, "error: %s\n", m.c_str());
    return 1;
  }
  // This can only be checked after resolving, because one argument may be a folder that holds
  // several levels.
  if (!o.scriptFile.empty() && levels.size() != 1) {
    std::fprintf(stderr, "curbside solve: --script takes one level; use --scripts DIR for %zu\n", levels.size());
    return 2;
  }
  if (!o.scriptsDir.empty()) std::filesystem::create_directories(o.scriptsDir);

  bool ok = true;
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (const SimulatedLevel& level : levels) {
    std::string error;
    const auto model = ModelLevel::Of(level, dataDir.string(), error);
    if (!model) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      ok = false;
      continue;
    }
    SolveReport report;
    report.level = level.name;
    report.seed = o.seed.value_or(model->PlayerSeed());
    report.width = model->Level().Width();
    if (level.fileContent) {
      report.levelFile = level.name;
    } else if (auto file = LevelFileLoader::FileOf(dataDir, level.name)) {
      report.levelFile = file->string();
    }
    // The greedy play and the solver begin from this same state, so their moves left can be
    // compared.
    const rules::RulesState start = model->Start(report.seed, o.failures, o.streak);
    const search::ModelPlay greedy =
        search::ModelPlay::Bot(model->Level(), start, rules::BotPolicy::Greedy, 0.0, 0, false);
    if (greedy.Won()) report.greedyMovesLeft = greedy.end.moves;
    search::Solver solver(model->Level());
    report.result = solver.Solve(start, {o.seconds, INT64_C(1) << 62});
    all.push_back(report.Json());
    // A single level prints its whole script unless --script sends that to a file; otherwise each
    // level gets one line.
    if (levels.size() == 1 && o.scriptFile.empty()) {
      std::fputs(report.Script().c_str(), stdout);
    } else {
      std::printf("%s\n", report.Line().c_str());
    }
    // Output to a pipe or file is usually buffered in blocks, so without this the finished levels
    // would not show during a long run.
    std::fflush(stdout);
    // WriteText stands left of the && so that the file is written even after an earlier failure;
    // the other way round it would be skipped.
    if (!o.scriptFile.empty()) ok = WriteText(o.scriptFile, report.Script()) && ok;
    if (!o.scriptsDir.empty())
      ok = WriteText((std::filesystem::path(o.scriptsDir) / (ScriptFileStem(level.name) + ".script")).string(),
                     report.Script()) &&
           ok;
  }
  // Holds the levels that were searched, in order; those whose model could not be built have no
  // entry.
  if (!o.jsonFile.empty()) ok = WriteText(o.jsonFile, all.dump(2) + "\n") && ok;
  // A level for which no win was found does not lower `ok`.
  return ok ? 0 : 1;
}

}  // namespace curbside
