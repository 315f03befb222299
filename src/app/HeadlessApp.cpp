/*
 * Plays a run without a window, from a replay file or else from a script or the bot, and turns the
 * outcome into an exit status. Both paths boot a session and then repeat one cycle until the
 * engine quits or the driver stops: the driver is asked first, the session advances by a fixed
 * step, and the player or recorder gets its turn after the frame. State dumps and recordings are
 * written after the loop, while the engine still exists. An unreadable replay or script gives
 * status 2, a failed boot or output file gives 1.
 */
#include "app/HeadlessApp.h"

#include <cstdio>

#include "app/BotRun.h"
#include "app/GameScriptTargets.h"
#include "app/GameSession.h"
#include "app/PlayRecorder.h"
#include "app/RecordedRun.h"
#include "app/ReplayPlayer.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "platform/analytics/FileAnalyticsSdk.h"

namespace curbside {

namespace {

void PrintErrors(const DataErrors& errors) {
  for (const auto& m : errors.Messages()) std::fprintf(stderr, "error: %s\n", m.c_str());
}

// True also when no dump was asked for, so callers treat false purely as a failed write.
bool WriteDump(Engine& engine, const LaunchOptions& options) {
  if (options.dumpStateFile.empty()) return true;
  std::string error;
  if (WriteStateFile(engine, options.dumpStateFile, error)) return true;
  std::fprintf(stderr, "error: %s\n", error.c_str());
  return false;
}

// Plays a replay file again at its own frame step; 3 when the play goes another way.
int RunReplay(const LaunchOptions& given) {
  Replay replay;
  std::string error;
  if (!RecordedRun::Load(given.replayFile, replay, error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 2;
  }
  GameSession session(RecordedRun::OptionsFor(given, replay));
  DataErrors errors;
  if (!session.Boot(errors, [&](GameSession& s, DataErrors& e) { return RecordedRun::Prepare(s, replay, given.replayFile, e); })) {
    PrintErrors(errors);
    return 1;
  }
  Engine& engine = session.engine();
  // With a level file the taps are played on a different level than the recorded one, so comparing
  // is turned off.
  ReplayPlayer player(engine, replay, /*compare=*/given.levelFile.empty());
  engine.SetInputHook([&] { player.FeedInput(); });
  while (!engine.QuitRequested() && player.BeforeFrame()) {
    session.Frame(replay.dt);
    if (!player.AfterFrame()) break;
  }
  // The hook holds the player by reference, and the player is destroyed before the session, so the
  // hook is cleared while both still exist.
  engine.SetInputHook({});
  const int status = RecordedRun::Report(player, engine, replay, given, 0);
  if (!WriteDump(engine, given)) return 1;
  return status;
}

}  // namespace

int RunHeadless(const LaunchOptions& options) {
  if (!options.replayFile.empty()) return RunReplay(options);
  DataErrors errors;
  std::vector<ScriptAction> actions;
  // Read before the session is created, so a bad script ends the run before any save folder is
  // opened.
  if (!options.scriptFile.empty() && !LoadScriptFile(options.scriptFile, actions, errors)) {
    PrintErrors(errors);
    return 2;
  }
  GameSession session(options);
  Replay header;
  const bool booted = session.Boot(errors, [&](GameSession& s, DataErrors&) {
    // With a save directory, analytics go to its file as in the window; a replay has none.
    if (!options.saveDir.empty() && !s.SaveDir().empty())
      s.engine().SetAnalytics(
          std::make_unique<FileAnalyticsSdk>(s.SaveDir() / std::string(FileAnalyticsSdk::DefaultFileName)));
    // Taken before the main scene loads; the recorder itself can start only after the boot, once
    // there is an engine to give it.
    if (!options.recordFile.empty()) header = RecordedRun::Header(s, options.dt);
    return true;
  });
  if (!booted) {
    PrintErrors(errors);
    return 1;
  }
  Engine& engine = session.engine();
  PlayRecorder recorder(engine);
  if (!options.recordFile.empty()) recorder.Start(std::move(header));
  GameScriptTargets targets(engine, &session);
  ScriptRunner runner(std::move(actions), options.seconds);
  BotRun bot(engine, /*keepPlaying=*/false, options.Bot());
  const double timeLimit = options.seconds;
  while (!engine.QuitRequested()) {
    // Bot and script are alternatives: with the bot on, the runner is never asked. At a step of
    // 1/60 and a limit of 10 seconds the bot gets about 600 frames.
    if (options.bot) {
      // The bot plays until its level ends; --seconds bounds the run (in game seconds).
      if (!bot.BeforeFrame() || engine.time().PreciseUnscaledTime() >= timeLimit) break;
    } else if (!runner.BeforeFrame(engine, targets)) {
      break;
    }
    session.Frame(options.dt);
    recorder.AfterFrame();
  }
  if (options.bot) {
    std::printf("%s\n", bot.Summary(engine.time().PreciseUnscaledTime()).c_str());
  }
  int status = WriteDump(engine, options) ? 0 : 1;
  // Tried even when the dump failed, so one bad path does not cost the other file.
  if (recorder.Recording()) {
    std::string error;
    if (!RecordedRun::Write(options.recordFile, recorder.Finish(ReplayPlayer::OutcomeOf(engine)), error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      status = 1;
    }
  }
  return status;
}

}  // namespace curbside
