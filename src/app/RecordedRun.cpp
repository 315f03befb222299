/*
 * Connects replay files with game runs. For a replay, Load reads the file, OptionsFor turns it
 * into launch options, Prepare fills the session's store and scene, and Report compares the end
 * with the recording and picks the exit status. For a recording, Header describes how the session
 * starts and Write stores the replay. A level file among the options changes two of these steps:
 * Prepare leaves the recorded level out, and Report does not hold the play to the recording.
 */
#include "app/RecordedRun.h"

#include <cstdio>
#include <fmt/format.h>
#include <fstream>

#include "app/GameSession.h"
#include "app/LevelPlacement.h"
#include "app/PlayRecorder.h"
#include "app/ReplayPlayer.h"
#include "app/StateSummary.h"
#include "app/ContentHash.h"
#include "board/LevelFileLoader.h"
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
  if (!ParseReplay(*read.text, out, error)) {
    error = file + ": " + error;
    return false;
  }
  // An older format still plays: its taps are worth watching up to where the draws part.
  if (const std::string warning = ReplayFormatWarning(out); !warning.empty())
    std::fprintf(stderr, "%s: %s\n", file.c_str(), warning.c_str());
  return true;
}

bool RecordedRun::Write(const std::string& file, const Replay& replay, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << ReplayText(replay);
  // A failed open or a failed write leaves the stream in a failed state, so this one test after
  // the flush covers both.
  if (out.flush()) return true;
  error = file + ": cannot write the replay";
  return false;
}

LaunchOptions RecordedRun::OptionsFor(LaunchOptions options, const Replay& replay) {
  options.memoryStore = true;
  options.seed = replay.seed;
  // The recorded profile replaces the device option and has a slow flag of its own. levelFile
  // stays as given, since Prepare and Report look at it.
  options.device.clear();
  options.deviceProfile = replay.device;
  options.slow = false;
  options.dt = replay.dt;
  return options;
}

bool RecordedRun::Prepare(GameSession& session, const Replay& replay, const std::string& replayFile,
                          DataErrors& errors) {
  SettingsStore& store = session.Store();
  for (const auto& [key, value] : replay.records) {
    // For a replay read by ParseReplay one of these two tests holds, and the integer fits 32 bits,
    // because ReadRecords refuses other values.
    if (value.is_string()) store.SetString(key, value.get<std::string>());
    if (value.is_number_integer()) store.SetInt(key, value.get<std::int32_t>());
  }
  // A replay without its own level file needs no change to the scene, and a level file given in
  // the options goes before the recorded one.
  if (!replay.levelFile || !session.Options().levelFile.empty()) return true;
  LevelPlacement placement(session.engine().Templates(), GameSession::kMainScene);
  ObjectTemplate level;
  if (!placement.Expand(*replay.levelFile, replayFile + ", field 'level_file'", level, errors)) return false;
  placement.Place(&level);
  return session.engine().Templates().ValidateTemplate(level, errors);
}

Replay RecordedRun::Header(GameSession& session, double dt) {
  Replay header;
  const std::int32_t savedLevel = Progression::Load().CurrentLevel;
  const std::string& levelFile = session.Options().levelFile;
  // A level from the data is recorded by name and hash; a level given as a file adds its content,
  // which Prepare later places from the replay.
  if (levelFile.empty()) {
    header.level = LevelPlacement::LevelAt(session.engine().Templates(), GameSession::kMainScene, savedLevel);
    if (auto file = LevelFileLoader::FileOf(session.DataDir(), header.level)) header.levelHash = ContentHash::OfFile(*file);
  } else {
    header.level = levelFile;
    // Read once by the session: a pipe cannot be read again.
    header.levelFile = session.LevelFileContent();
    header.levelHash = ContentHash::Of(session.LevelFileText());
  }
  header.seed = LevelLoader::SeedFor(savedLevel);
  header.records = PlayRecorder::RecordsOf(session.Store());
  header.device = session.Device();
  header.dt = dt;
  return header;
}

}  // namespace curbside

namespace curbside {

std::string RecordedRun::LevelCheck(const Replay& replay, const std::string& dataDir, const std::string& levelFile) {
  if (replay.levelHash.empty()) return {};
  std::string now;
  // A given file goes before the replay's own copy, and that copy before the data's level. If no
  // current hash can be found, the answer is empty.
  if (!levelFile.empty()) {
    now = ContentHash::OfFile(levelFile);
  } else if (replay.levelFile) {
    return "the replay brings its own copy of the level";
  } else if (auto file = LevelFileLoader::FileOf(dataDir, replay.level)) {
    now = ContentHash::OfFile(*file);
  }
  if (now.empty()) return {};
  if (now == replay.levelHash) return "the level's file is the one recorded (hash " + now + ")";
  return "the level's file has changed since the recording (hash " + replay.levelHash + ", now " + now + ")";
}

int RecordedRun::Report(ReplayPlayer& player, Engine& engine, const Replay& replay, const LaunchOptions& given,
                        int status) {
  const bool retuned = !given.levelFile.empty();
  const bool same = player.Finish();
  const std::string outcome = ReplayPlayer::OutcomeOf(engine);
  const auto frames = static_cast<long long>(player.PlayFrame());
  // A play on another level has no recording to match, so the result of Finish is not used here
  // and the status passes through. The moves print as "?" when the replay has no readable final
  // state.
  if (retuned) {
    const StateSummary now = StateSummary::Of(engine);
    const auto then = replay.finalState ? StateSummary::FromJson(*replay.finalState) : std::nullopt;
    std::printf("Replay on %s: %s after %lld frames with %lld moves left (recorded: %s with %s moves left)\n",
                given.levelFile.c_str(), outcome.c_str(), frames, static_cast<long long>(now.moves),
                replay.outcome.c_str(), then ? std::to_string(then->moves).c_str() : "?");
    return status;
  }
  if (!same) {
    const std::string dataDir = given.dataDir.empty() ? GameSession::DefaultDataDir().string() : given.dataDir;
    // The level file is passed empty because a run with one has already returned above.
    std::string why = LevelCheck(replay, dataDir, "");
    if (replay.format < Replay::kFormat)
      why += fmt::format("{}recorded in replay format {}, whose draws this game no longer takes: expected",
                         why.empty() ? "" : "; ", replay.format);
    std::fprintf(stderr, "%s: %s%s\n", given.replayFile.c_str(), player.Divergence().c_str(),
                 why.empty() ? "" : ("; " + why).c_str());
    return 3;
  }
  std::printf("Replay: %s after %lld frames, as recorded\n", outcome.c_str(), frames);
  return status;
}

}  // namespace curbside
