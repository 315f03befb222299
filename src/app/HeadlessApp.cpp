#include "app/HeadlessApp.h"

#include <cstdio>

#include "app/BotRun.h"
#include "app/GameScriptTargets.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"

namespace curbside {

namespace {

void PrintErrors(const DataErrors& errors) {
  for (const auto& m : errors.Messages()) std::fprintf(stderr, "error: %s\n", m.c_str());
}

}  // namespace

int RunHeadless(const LaunchOptions& options) {
  DataErrors errors;
  std::vector<ScriptAction> actions;
  if (!options.scriptFile.empty() && !LoadScriptFile(options.scriptFile, actions, errors)) {
    PrintErrors(errors);
    return 2;
  }
  GameSession session(options);
  if (!session.Boot(errors)) {
    PrintErrors(errors);
    return 1;
  }
  Engine& engine = session.engine();
  GameScriptTargets targets(engine, &session);
  ScriptRunner runner(std::move(actions), options.seconds);
  BotRun bot(engine, /*keepPlaying=*/false, options.Bot());
  const double timeLimit = options.seconds;
  while (!engine.QuitRequested()) {
    if (options.bot) {
      // The bot plays until its level ends; --seconds bounds the run (in game seconds).
      if (!bot.BeforeFrame() || engine.time().PreciseUnscaledTime() >= timeLimit) break;
    } else if (!runner.BeforeFrame(engine, targets)) {
      break;
    }
    session.Frame(options.dt);
  }
  if (options.bot) {
    std::printf("%s\n", bot.Summary(engine.time().PreciseUnscaledTime()).c_str());
  }
  if (!options.dumpStateFile.empty()) {
    std::string error;
    if (!WriteStateFile(engine, options.dumpStateFile, error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace curbside
