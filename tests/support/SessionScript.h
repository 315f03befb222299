#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameScriptTargets.h"
#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"

namespace curbside::testing {

// Runs a script (the syntax of --script) on a booted session to its last action, a frame every
// sixtieth of a second. False, with a test failure naming the fault, on a script that does not read.
inline bool PlaySessionScript(GameSession& session, const std::string& script, const std::string& name = "test") {
  std::vector<ScriptAction> actions;
  DataErrors errors;
  if (!ParseScript(script, name, actions, errors)) {
    ADD_FAILURE() << errors.Joined();
    return false;
  }
  ScriptRunner runner(std::move(actions), 0.0);
  GameScriptTargets targets(session.engine(), &session);
  while (runner.BeforeFrame(session.engine(), targets)) session.Frame(1.0 / 60.0);
  return true;
}

}  // namespace curbside::testing
