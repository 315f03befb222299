/*
 * Parses the command line, runs one LevelChecker over each path in turn and prints what it finds.
 * Findings go to stdout, while the summary and command line errors go to stderr, so redirected
 * findings stay free of them.
 */
#include "designer/CheckCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/GameSession.h"
#include "designer/LevelChecker.h"

namespace curbside {

int RunCheck(int argc, const char* const* argv) {
  std::vector<std::string> paths;
  std::string dataDir;
  CLI::App app{"Checks level files, or a data folder with its level lists, as the game loads them.", "curbside check"};
  app.add_option("paths", paths, "Level files, folders of level files, or a data folder (with scene.json)")
      ->required()
      ->check(CLI::ExistingPath);
  app.add_option("--data", dataDir, "The data whose main scene loose level files are placed in (default: levels/)")
      ->check(CLI::ExistingDirectory);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
    // would end with status 2.
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "curbside check: %s\nRun with --help for the options.\n", e.what());
    return 2;
  }
  const LevelChecker checker(dataDir.empty() ? GameSession::DefaultDataDir() : std::filesystem::path(dataDir));
  int errors = 0;
  int warnings = 0;
  for (const std::string& path : paths) {
    for (const CheckFinding& finding : checker.Check(path)) {
      std::printf("%s\n", finding.Line().c_str());
      // Both operands are int lvalues, so the increment lands on the chosen counter. A path given
      // twice is checked and counted twice.
      ++(finding.warning ? warnings : errors);
    }
  }
  std::fprintf(stderr, "check: %d error%s, %d warning%s\n", errors, errors == 1 ? "" : "s", warnings,
               warnings == 1 ? "" : "s");
  return errors > 0 ? 1 : 0;
}

}  // namespace curbside
