#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/Bot.h"
#include "platform/screen/DeviceProfile.h"

namespace curbside {

// What the command line asks for. Paths are as given; the application resolves them.
struct LaunchOptions {
  bool headless = false;
  std::string dataDir;     // levels/ by default
  std::string saveDir;     // the per-user pref path by default
  std::string levelFile;   // a single level file to play
  std::string scriptFile;  // script of actions
  bool bot = false;
  double seconds = 5.0;    // run time after the script ends
  bool secondsGiven = false;  // --seconds was on the command line
  double dt = 1.0 / 60.0;  // headless fixed step, seconds
  std::string dumpStateFile;
  std::string logFile;
  bool consoleLog = true;  // print the log to stdout/stderr; not a command-line option (tests turn it off)
  bool memoryStore = false;  // saved records in memory only, no save directory; not a command-line option
  std::string device;       // a DeviceProfileTable name; empty: the window's own screen
  bool slow = false;        // simulate a slow device (long frames for the quality watch)
  std::optional<int> quality;  // a rendering-quality level pinned for the run
  bool handCursor = false;  // the recording hand cursor instead of the system cursor
  std::string screenshotFile;  // windowed: PNG of the last frame shown, written at exit
  std::optional<std::int32_t> seed;  // every level's random draws (and the bot's); else per level
  std::string recordFile;  // a replay of the run, written at exit
  std::string replayFile;  // play this replay again instead of taking input
  std::optional<DeviceProfile> deviceProfile;  // in place of --device (a replay's); not a command-line option

  // The bot's settings for this run: the built-in policy, seeded like the level.
  BotSettings Bot() const;
};

// Parses argv. On --help, or on a bad command line, `exitCode` is set: the caller prints
// `message` (to stdout for help, stderr for errors) and exits with it.
struct ParsedCommandLine {
  LaunchOptions options;
  std::optional<int> exitCode;
  std::string message;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace curbside
