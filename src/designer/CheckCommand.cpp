/*
 * Runs the level checks from the command line and turns what they find into printed lines and an
 * exit status. The cheap load checks go over every path first and remember which files had an
 * error. With --solve, the files that remain are loaded through a headless game session and
 * searched for a win, so the search depends on the first pass having finished. Findings of both
 * passes feed the same two counters, which decide the summary and the status.
 */
#include "designer/CheckCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/GameSession.h"
#include "app/NumberOption.h"
#include "designer/LevelChecker.h"
#include "designer/LevelSelection.h"
#include "designer/SolveCheck.h"
#include <set>

namespace curbside {

namespace {

struct SolvableLevel {
  SimulatedLevel level;
  std::string file;  // as findings name it
};

// The level files of `paths` that loaded without an error, read as the tools play them (a
// level of the data at its place).
std::vector<SolvableLevel> SolvableLevels(const std::vector<std::string>& paths, const std::filesystem::path& data,
                                          const std::set<std::string>& failed) {
  // A session without window, console log or lasting store: it is booted just to get the templates
  // that levels are resolved against. If the boot fails, the list comes back empty and nothing is
  // searched.
  LaunchOptions launch;
  launch.headless = true;
  launch.dataDir = data.string();
  launch.consoleLog = false;
  launch.memoryStore = true;
  GameSession session(launch);
  DataErrors errors;
  std::vector<SolvableLevel> out;
  if (!session.Boot(errors)) return out;
  for (const std::string& path : paths)
    for (const std::string& file : LevelSelection::LevelFilesOf(path)) {
      // Compares path strings, so it relies on findings naming a file the same way LevelFilesOf
      // does.
      if (failed.count(file)) continue;
      std::vector<SimulatedLevel> levels;
      DataErrors ignored;  // reported by the checks already
      // Resolving one file per call means a file that does not resolve drops out alone and the
      // others are still searched.
      if (LevelSelection::Resolve(session.engine().Templates(), data, {file}, 0, levels, ignored) && !levels.empty())
        out.push_back({levels.front(), file});
    }
  return out;
}

}  // namespace

int RunCheck(int argc, const char* const* argv) {
  std::vector<std::string> paths;
  std::string dataDir;
  CLI::App app{"Checks level files, or a data folder with its level lists, as the game loads them.", "curbside check"};
  app.add_option("paths", paths, "Level files, folders of level files, or a data folder (with scene.json)")
      ->required()
      ->check(CLI::ExistingPath);
  app.add_option("--data", dataDir, "The data whose main scene loose level files are placed in (default: levels/)")
      ->check(CLI::ExistingDirectory);
  bool solve = false;
  int solveSeeds = 3;
  double solveSeconds = 2.0;
  app.add_flag("--solve", solve,
               "Also search whether each level can be won (on the rules model): an error when no seed tried can be "
               "won, a warning when only a search wins it");
  app.add_option("--solve-seeds", solveSeeds, "Seeds --solve tries per level (default 3)")
      ->check(NumberOption(1, 1000, /*whole=*/true));
  app.add_option("--solve-time", solveSeconds, "Seconds of search per seed for --solve (default 2)")
      ->check(NumberOption(0.001, 1e6));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // Must be caught ahead of ParseError, its base class in CLI11; otherwise asking for help would
    // print as a bad command line and return 2.
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "curbside check: %s\nRun with --help for the options.\n", e.what());
    return 2;
  }
  const LevelChecker checker(dataDir.empty() ? GameSession::DefaultDataDir() : std::filesystem::path(dataDir));
  int errors = 0;
  int warnings = 0;
  std::set<std::string> failed;  // files with an error: not searched
  for (const std::string& path : paths) {
    for (const CheckFinding& finding : checker.Check(path)) {
      std::printf("%s\n", finding.Line().c_str());
      ++(finding.warning ? warnings : errors);
      // Warnings do not bar a file from the search: a level with two warnings and no error is
      // still solved, one with a single error is not.
      if (!finding.warning) failed.insert(finding.file);
    }
  }
  if (solve) {
    const std::filesystem::path data = dataDir.empty() ? GameSession::DefaultDataDir() : std::filesystem::path(dataDir);
    const SolveCheck solver(data, solveSeeds, solveSeconds);
    for (const SolvableLevel& level : SolvableLevels(paths, data, failed)) {
      for (const CheckFinding& finding : solver.Check(level.level, level.file)) {
        std::printf("%s\n", finding.Line().c_str());
        ++(finding.warning ? warnings : errors);
      }
    }
  }
  // Goes to stderr so that stdout carries nothing but finding lines and can be piped. Example: one
  // error and two warnings give "check: 1 error, 2 warnings" and status 1.
  std::fprintf(stderr, "check: %d error%s, %d warning%s\n", errors, errors == 1 ? "" : "s", warnings,
               warnings == 1 ? "" : "s");
  return errors > 0 ? 1 : 0;
}

}  // namespace curbside
