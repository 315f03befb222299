/*
 * Turns the command line into SimulateOptions, or into an exit code and a message. Each option has
 * its own check that runs while CLI11 parses; values that need translating go into local strings
 * first and are converted after the parse. Rules that span several options are tested last and
 * thrown as the same kind of error, so a bad combination is reported just like a bad value. The
 * caller must look at exitCode before it uses the options.
 */
#include "designer/SimulateOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>

#include "app/NumberOption.h"

namespace curbside {

ParsedSimulateCommand ParseSimulateCommand(int argc, const char* const* argv) {
  ParsedSimulateCommand parsed;
  SimulateOptions& o = parsed.options;
  CLI::App app{"Plays levels many times with a bot and measures how hard they are.", "curbside simulate"};
  app.add_option("levels", o.levels,
                 "Level files, folders of level files, or names of the data's levels (first/03) (default: every level "
                 "of --data, in play order)")
      ->check([](const std::string& path) {
        // With an error_code, exists reports trouble as false and does not throw. An argument with
        // a slash and no dot, such as "first/03", passes as a level name without a file behind it;
        // "levels/a.json" has a dot and must exist.
        std::error_code ec;
        const bool name = path.find('/') != std::string::npos && path.find('.') == std::string::npos;
        return std::filesystem::exists(path, ec) || name ? std::string() : "Path does not exist: " + path;
      });
  app.add_option("--data", o.dataDir, "Directory of scene.json, templates/ and the level files")
      ->check(CLI::ExistingDirectory);
  app.add_option("--plays", o.plays, "Plays per level (default 100)")
      ->check(NumberOption(1, 10000000, /*whole=*/true));
  // The check applies to a value that is given, so the default 0, meaning one worker per core,
  // stays possible although --jobs 0 is refused.
  app.add_option("--jobs", o.jobs, "Worker processes (default: one per core)")
      ->check(NumberOption(1, 4096, /*whole=*/true));
  // CLI11 keeps a reference to this vector and fills it during parse, so it has to live until
  // then; the same holds for engine, boardSeed and keep below.
  std::vector<std::string> bots{"greedy"};
  app.add_option("--bot", bots,
                 "The player: greedy (the built-in policy), random, novice (greedy with mistakes), planner[:ITERATIONS] "
                 "(tree search on the rules model before each tap, default 200) or solver[:NODES] (a solve of each "
                 "seed on the model, default 20000 nodes); several, comma-separated (solver,planner,greedy,novice,random), "
                 "play one after the other as a ladder")
      ->delimiter(',')
      ->check([](const std::string& name) {
        return SimulatedBot::FromName(name) ? std::string()
                                            : "unknown bot '" + name +
                                                  "'; the bots are greedy, random, novice, planner[:N], solver[:N]";
      });
  std::string engine = "scene";
  app.add_option("--engine", engine,
                 "scene or game (the game itself, the default) or rules (the rules model: no walks, no frames, "
                 "thousands of plays a second)")
      ->check(CLI::IsMember({"scene", "game", "rules"}));
  app.add_flag("--mirror", o.mirror,
               "With the game's plays: play the rules model beside each and print where the two first differ");
  app.add_option("--mistakes", o.mistakes, "The novice's chance of a random tap (default 0.25)")
      ->check(NumberOption(0.0, 1.0));
  app.add_option("--seed", o.seed,
                 "The first seed (default 1); play i of a level uses a seed drawn from seed + i and the level's name, "
                 "so no seed is lucky on every level; the CSV gives each play's seed");
  std::string boardSeed;
  app.add_option("--board-seed", boardSeed,
                 "Play every play of a level on one board: N, or 'player' for the seed a player of that level gets; "
                 "the bot's choices still vary from play to play")
      ->check([](const std::string& text) {
        // A number must use up the whole text and fit in 32 bits: "12x" stops at end = 2 of 3 and
        // is refused. stoll throws on text without a number, the empty one included, and on values
        // beyond long long; both land in the catch and get the same message.
        if (text == "player") return std::string();
        try {
          std::size_t end = 0;
          const long long value = std::stoll(text, &end);
          if (end == text.size() && value >= INT32_MIN && value <= INT32_MAX) return std::string();
        } catch (const std::exception&) {
        }
        return "'" + text + "' is neither a whole number from -2147483648 to 2147483647 nor 'player'";
      });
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
  app.add_option("--keep-replays", o.keepReplaysDir, "Write the replay of every lost play (see --keep) into this directory");
  std::string keep = "lost";
  app.add_option("--keep", keep, "Which plays --keep-replays writes: won, lost (the default) or all")
      ->check(CLI::IsMember({"won", "lost", "all"}));
  app.add_option("--compare", o.compare,
                 "Instead of playing: draw two simulate --json files (two versions of a level) side by side in --report")
      ->expected(2);
  // The tests after parse stay inside this try so that their errors reach the handlers below. The
  // seed sum is widened to 64 bits before adding: seed 2147483600 with 100 plays ends at
  // 2147483699, which is refused where a 32-bit sum would overflow.
  try {
    app.parse(argc, argv);
    o.bots.clear();
    for (const std::string& name : bots) {
      const SimulatedBot bot = SimulatedBot::FromName(name).value_or(SimulatedBot{});
      // Duplicates are dropped after parsing, by value and not by spelling: "planner,planner:200"
      // leaves one bot, as both have budget 200. The order given is kept and becomes the order of
      // play.
      if (std::find(o.bots.begin(), o.bots.end(), bot) == o.bots.end()) o.bots.push_back(bot);
    }
    o.onModel = engine == "rules";
    if (boardSeed == "player") o.boardSeedOfPlayer = true;
    else if (!boardSeed.empty()) o.boardSeed = static_cast<std::int32_t>(std::stoll(boardSeed));
    o.keep = keep == "won" ? SimulateOptions::Keep::Won : keep == "all" ? SimulateOptions::Keep::All : SimulateOptions::Keep::Lost;
    if (!o.compare.empty() && o.reportFile.empty())
      throw CLI::ValidationError("--compare", "draws into --report FILE.html; name one");
    // Seeds seed .. seed + plays - 1 must all be int32.
    if (static_cast<std::int64_t>(o.seed) + o.plays - 1 > INT32_MAX)
      throw CLI::ValidationError("--seed", "seed + plays - 1 is beyond 2147483647");
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler has to come first or a help request
    // would exit with 2.
    parsed.exitCode = 0;
    parsed.message = app.help();
  } catch (const CLI::ParseError& e) {
    parsed.exitCode = 2;
    parsed.message = std::string("curbside simulate: ") + e.what() + "\nRun with --help for the options.";
  }
  return parsed;
}

// Budgets are written out even when they are defaults: "planner,solver" comes back as
// "planner:200,solver:20000".
std::string SimulateOptions::BotNames() const {
  std::string names;
  for (const SimulatedBot& bot : bots) names += (names.empty() ? "" : ",") + bot.Name();
  return names;
}

}  // namespace curbside
