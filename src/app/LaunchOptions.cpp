/*
 * Turns the command line into launch options, or into an exit code and a message when the game
 * should not start. Each option is first bound to a field of the result together with its check
 * and its exclusions, and one parse call then fills the fields in. An option that is not given
 * leaves its field at the default from the struct. Defaults that depend on other options are
 * settled after the parse, when it is known which ones were given.
 */
#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include "app/NumberOption.h"
#include "platform/quality/QualitySettings.h"
#include "platform/screen/DeviceProfileTable.h"

namespace curbside {

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine parsed;
  // The options below write through this reference straight into the value that is returned.
  LaunchOptions& o = parsed.options;
  CLI::App app{"Curbside: tap the stacks, fill the buses.", "curbside"};
  app.add_flag("--headless", o.headless, "Play without window or sound device, at full speed");
  app.add_option("--data", o.dataDir, "Directory of scene.json, templates/ and the level files")
      ->check(CLI::ExistingDirectory);
  // An empty path would fall back to the player's own save folder.
  app.add_option("--save-dir", o.saveDir, "Directory of prefs.json and analytics.ndjson")
      ->check([](const std::string& dir) { return dir.empty() ? std::string("an empty path names no folder") : ""; },
              "DIR");
  app.add_option("--level-file", o.levelFile, "Play this one level file")->check(CLI::ExistingFile);
  auto* script = app.add_option("--script", o.scriptFile, "Run the actions of this script file")
                     ->check(CLI::ExistingFile);
  // The bot and a script would both drive the same run, so the parser refuses the two together.
  app.add_flag("--bot", o.bot,
               "Let the built-in bot play. Headless, or with --seconds, it plays one level and ends; in a window "
               "without --seconds it plays level after level until the window closes")
      ->excludes(script);
  // Zero is accepted and there is no upper bound, but the check still refuses "inf" and "nan".
  app.add_option("--seconds", o.seconds, "Seconds to run after the script ends (default 5); with --bot, the longest run (default 900)")
      ->check(NumberOption(0.0, NumberOption::kNoLimit));
  // A step of zero would never advance the game's time, so the lower bound is above it.
  app.add_option("--dt", o.dt, "Headless frame step in seconds (default 1/60)")->check(NumberOption(1e-4, 1.0));
  app.add_option("--dump-state", o.dumpStateFile, "Write the game state as JSON to this file at exit");
  app.add_option("--log", o.logFile, "Also append the log to this file");
  app.add_option("--device", o.device, "Pretend to be this device: " + DeviceProfileTable::NameList())
      ->check(
          [](const std::string& name) {
            return DeviceProfileTable::Find(name)
                       ? std::string()
                       : "unknown device '" + name + "'; the devices are: " + DeviceProfileTable::NameList();
          },
          "DEVICE");
  auto* slow = app.add_flag("--slow", o.slow, "Simulate a slow device: the frame-rate watch sees 14 frames per second");
  // Levels count from 0, so the highest is one less than their number: three levels would allow 0
  // to 2. Reading the count here keeps the check in step with the settings.
  const int highestQuality = static_cast<int>(QualitySettings().Levels().size()) - 1;
  // A pinned level skips the slow-device watch, which is the very thing --slow is there to
  // exercise, so the two exclude each other.
  app.add_option("--quality", o.quality,
                 "Draw at this quality level for the run (0 lowest, 1 default) and skip the slow-device watch")
      ->check(NumberOption(0, highestQuality, /*whole=*/true))
      ->excludes(slow);
  app.add_flag("--hand-cursor", o.handCursor, "Show a hand under the mouse instead of the cursor (for recordings)");
  app.add_option("--screenshot", o.screenshotFile,
                 "Windowed: write the last frame shown as PNG when the game ends");
  app.add_option("--seed", o.seed, "Seed every level's random draws (board, refills, buses, bot) with this number");
  auto* record = app.add_option("--record", o.recordFile, "Write a replay of this run to FILE at exit");
  // A replay brings its own input, so no script or bot may add any. Excluding by name works only
  // for an option already added, so --bot has to be registered above.
  app.add_option("--replay", o.replayFile,
                 "Play this replay file again; exit 3 when it ends differently. With --level-file, play its taps on "
                 "that (tuned) level instead and say how it ends")
      ->check(CLI::ExistingFile)
      ->excludes(script)
      ->excludes(record)
      ->excludes("--bot");
  try {
    app.parse(argc, argv);
    // The value alone cannot tell a given 5 from the default 5, so the count decides. With --bot
    // alone the limit becomes 900, while --bot --seconds 5 keeps 5.
    o.secondsGiven = app.count("--seconds") > 0;
    if (o.bot && !o.secondsGiven) o.seconds = 900.0;
  } catch (const CLI::CallForHelp&) {
    // Help arrives as an exception that is itself a kind of ParseError, so this handler must come
    // first or --help would exit with 2.
    parsed.exitCode = 0;
    parsed.message = app.help();
  } catch (const CLI::ParseError& e) {
    parsed.exitCode = 2;
    parsed.message = std::string("curbside: ") + e.what() + "\nRun with --help for the options.";
  }
  return parsed;
}

BotSettings LaunchOptions::Bot() const {
  BotSettings settings;
  // Without --seed the bot still gets a fixed seed, 0.
  settings.seed = seed.value_or(0);
  return settings;
}

}  // namespace curbside
