#pragma once
#include <string>

#include "app/LaunchOptions.h"
#include "app/Replay.h"
#include "platform/data/DataErrors.h"

namespace curbside {

class GameSession;

// What --record and --replay add to a run, windowed or headless. A recording starts from the
// saved records as they were before the main scene first loaded; a replay runs on a store in
// memory filled with the recorded records, so it never touches the player's own save.
class RecordedRun {
 public:
  // Reads and checks a replay file. False with `error` naming the file.
  static bool Load(const std::string& file, Replay& out, std::string& error);
  // Writes a replay file. False with `error` naming the file.
  static bool Write(const std::string& file, const Replay& replay, std::string& error);

  // The launch options that play `replay` again: its seed and device, a store in memory, no
  // level file from the command line (the replay brings its own).
  static LaunchOptions OptionsFor(LaunchOptions options, const Replay& replay);
  // From the boot hook: the recorded records into the store and the recorded level file into
  // the main scene. False, with the errors, when the level file is no longer a usable level.
  static bool Prepare(GameSession& session, const Replay& replay, DataErrors& errors);
  // From the boot hook of a run that records: its level, seed, records, device and step.
  static Replay Header(GameSession& session, double dt);
};

}  // namespace curbside
