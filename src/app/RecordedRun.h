#pragma once
#include <string>

#include "app/LaunchOptions.h"
#include "app/Replay.h"
#include "platform/data/DataErrors.h"

namespace curbside {

class Engine;
class GameSession;
class ReplayPlayer;

// What --record and --replay add to a run, windowed or headless. A recording starts from the
// saved records as they were before the main scene first loaded; a replay runs on a store in
// memory filled with the recorded records, so it never touches the player's own save.
class RecordedRun {
 public:
  // Reads and checks a replay file. False with `error` naming the file.
  static bool Load(const std::string& file, Replay& out, std::string& error);
  // Writes a replay file. False with `error` naming the file.
  static bool Write(const std::string& file, const Replay& replay, std::string& error);

  // The launch options that play `replay` again: its seed and device, a store in memory. The
  // replay brings its own level; a --level-file given plays the recorded inputs on that one
  // instead (a tuned level), and the play is then not held to the recording.
  static LaunchOptions OptionsFor(LaunchOptions options, const Replay& replay);
  // After the replay's last frame: prints how it went and returns the exit status (`status`,
  // or 3 when it went another way). A divergence names what differs and whether the level's
  // file is still the recorded one.
  static int Report(ReplayPlayer& player, Engine& engine, const Replay& replay, const LaunchOptions& given, int status);
  // Whether the level's file (the data's level, or `levelFile`) is the one recorded: a sentence,
  // empty when the replay or the data cannot tell.
  static std::string LevelCheck(const Replay& replay, const std::string& dataDir, const std::string& levelFile);
  // From the boot hook: the recorded records into the store and the recorded level file into
  // the main scene. False, with the errors, when the level file is no longer a usable level;
  // they name `replayFile`, which holds the level.
  static bool Prepare(GameSession& session, const Replay& replay, const std::string& replayFile, DataErrors& errors);
  // From the boot hook of a run that records: its level, seed, records, device and step.
  static Replay Header(GameSession& session, double dt);
};

}  // namespace curbside
