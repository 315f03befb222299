/*
 * Declares the options of the simulate command, parses the arguments into SimulateOptions and
 * turns help or a fault into an exit code and a message. It prints nothing itself; the caller does
 * that, and should use the options only when no exit code is set.
 */
#include "designer/SimulateOptions.h"

#include <CLI/CLI.hpp>

#include "app/NumberOption.h"

namespace curbside {

ParsedSimulateCommand ParseSimulateCommand(int argc, const char* const* argv) {
  ParsedSimulateCommand parsed;
  // CLI11 writes through references to these fields, so an option that is not given keeps the
  // default from the struct.
  SimulateOptions& o = parsed.options;
  CLI::App app{"Plays levels many times with a bot and measures how hard they are.", "curbside simulate"};
  app.add_option("levels", o.levels, "Level files or folders of level files (default: every level of --data, in play order)")
      ->check(CLI::ExistingPath);
  app.add_option("--data", o.dataDir, "Directory of scene.json, templates/ and the level files")
      ->check(CLI::ExistingDirectory);
  // The lower bound matters beyond the command line: Simulation divides by the number of plays to
  // find a task's level and seed.
  app.add_option("--plays", o.plays, "Plays per level (default 100)")
      ->check(NumberOption(1, 10000000, /*whole=*/true));
  // The check applies to a value that is given, so 0 cannot be typed; it remains as the default
  // that means one per core.
  app.add_option("--jobs", o.jobs, "Worker processes (default: one per core)")
      ->check(NumberOption(1, 4096, /*whole=*/true));
  std::string bot = "greedy";
  app.add_option("--bot", bot, "The player: greedy (the built-in policy), random, or novice (greedy with mistakes)")
      ->check(CLI::IsMember({"greedy", "random", "novice"}));
  app.add_option("--mistakes", o.mistakes, "The novice's chance of a random tap (default 0.25)")
      ->check(NumberOption(0.0, 1.0));
  app.add_option("--seed", o.seed, "The first seed; play i of a level uses seed + i (default 1)");
  app.add_option("--failures", o.failures, "Play as with this many failures on the level saved (default 0)")
      ->check(NumberOption(0, 1000000, /*whole=*/true));
  app.add_option("--streak", o.streak, "Play as with this win streak saved (default 0)")
      ->check(NumberOption(0, 1000000, /*whole=*/true));
  app.add_option("--time-limit", o.timeLimit, "Game seconds after which a play counts as a timeout (default 600)")
      ->check(NumberOption(0.1, 1e6));
  app.add_option("--dt", o.dt, "Frame step in seconds (default 1/60)")->check(NumberOption(1e-4, 1.0));
  app.add_option("--csv", o.csvFile, "Write one row per play to this CSV file");
  app.add_option("--json", o.jsonFile, "Write the summary per level to this JSON file");
  app.add_option("--report", o.reportFile, "Write a self-contained HTML page of the results to this file");
  app.add_option("--keep-replays", o.keepReplaysDir, "Write the replay of every lost play into this directory");
  try {
    app.parse(argc, argv);
    // The member check has already refused other words, so the fallback just satisfies the
    // optional.
    o.bot = BotPolicyFromName(bot).value_or(BotPolicy::Greedy);
    // Seeds seed .. seed + plays - 1 must all be int32.
    if (static_cast<std::int64_t>(o.seed) + o.plays - 1 > INT32_MAX)
      throw CLI::ValidationError("--seed", "seed + plays - 1 is beyond 2147483647");
  } catch (const CLI::CallForHelp&) {
    parsed.exitCode = 0;
    parsed.message = app.help();
  } catch (const CLI::ParseError& e) {
    parsed.exitCode = 2;
    parsed.message = std::string("curbside simulate: ") + e.what() + "\nRun with --help for the options.";
  }
  return parsed;
}

}  // namespace curbside
