/*
 * Carries a replay between disk, launch options and a game session. For playback, Load reads the
 * file, OptionsFor adapts the launch options, and Prepare fills the session's store and main
 * scene. For recording, Header captures the starting state and Write saves the finished replay.
 */
#include "app/RecordedRun.h"

#include <fstream>

#include "app/GameSession.h"
#include "app/LevelPlacement.h"
#include "app/PlayRecorder.h"
#include "framework/LevelLoader.h"
#include "framework/Progression.h"
#include "platform/core/TextFile.h"
#include "platform/data/JsonFile.h"

namespace curbside {

bool RecordedRun::Load(const std::string& file, Replay& out, std::string& error) {
  TextFileRead read = ReadTextFile(file);
  if (!read.text) {
    error = file + ": cannot read the replay: " + read.problem;
    return false;
  }
  if (ParseReplay(*read.text, out, error)) return true;
  error = file + ": " + error;
  return false;
}

bool RecordedRun::Write(const std::string& file, const Replay& replay, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << ReplayText(replay);
  // A failed open, write or flush leaves the stream in a failed state, so this one test covers all
  // three.
  if (out.flush()) return true;
  error = file + ": cannot write the replay";
  return false;
}

LaunchOptions RecordedRun::OptionsFor(LaunchOptions options, const Replay& replay) {
  options.memoryStore = true;
  options.seed = replay.seed;
  options.levelFile.clear();
  options.device.clear();
  options.deviceProfile = replay.device;
  // Slowness comes from the replay's device profile, which carries its own slow flag.
  options.slow = false;
  options.dt = replay.dt;
  return options;
}

bool RecordedRun::Prepare(GameSession& session, const Replay& replay, DataErrors& errors) {
  SettingsStore& store = session.Store();
  for (const auto& [key, value] : replay.records) {
    if (value.is_string()) store.SetString(key, value.get<std::string>());
    if (value.is_number_integer()) store.SetInt(key, value.get<std::int32_t>());
  }
  // Without a recorded level file the scene stays as it is, and the restored records decide which
  // level is played.
  if (!replay.levelFile) return true;
  LevelPlacement placement(session.engine().Templates(), GameSession::kMainScene);
  ObjectTemplate level;
  if (!placement.Expand(*replay.levelFile, replay.level, level, errors)) return false;
  // Place copies the template into the scene, so the local one may go out of scope afterwards.
  placement.Place(&level);
  return session.engine().Templates().ValidateTemplate(level, errors);
}

Replay RecordedRun::Header(GameSession& session, double dt) {
  Replay header;
  const std::int32_t savedLevel = Progression::Load().CurrentLevel;
  const std::string& levelFile = session.Options().levelFile;
  if (levelFile.empty()) {
    header.level = LevelPlacement::LevelAt(session.engine().Templates(), GameSession::kMainScene, savedLevel);
  } else {
    header.level = levelFile;
    DataErrors ignored;  // the file loaded a moment ago
    header.levelFile = ReadJsonFile(levelFile, ignored);
  }
  header.seed = LevelLoader::SeedFor(savedLevel);
  header.records = PlayRecorder::RecordsOf(session.Store());
  header.device = session.Device();
  header.dt = dt;
  return header;
}

}  // namespace curbside
