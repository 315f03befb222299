#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/data/TemplateParser.h"
#include "platform/engine/Engine.h"

namespace curbside::testing {

// An engine stepped at a fixed 1/60 s, with an in-memory settings store, a captured log and the
// shared generator and the decoration stream reseeded, so every test starts from the same state.
class EngineHarness {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  EngineHarness() {
    SettingsStore::SetActive(&store);
    Random::Shared().InitState(0);
    Random::Decoration().InitState(0);
  }
  ~EngineHarness() {
    engine.reset();
    SettingsStore::SetActive(nullptr);
  }

  Engine& E() { return *engine; }
  Scene& NewScene(const std::string& name = "Test") { return engine->scenes().CreateEmptyScene(name); }

  // Parses template JSON (errors named as from `file`), checks it against the library and adds
  // it under `name`; every data error is a test failure.
  const ObjectTemplate& AddTemplate(const std::string& name, const nlohmann::json& object,
                                    const std::string& file = "test.json") {
    ObjectTemplate tpl;
    DataErrors errors;
    EXPECT_TRUE(TemplateParser(engine->Registry(), file).Parse(object, tpl, errors)) << errors.Joined();
    EXPECT_TRUE(engine->Templates().ValidateTemplate(tpl, errors)) << errors.Joined();
    return engine->Templates().Add(name, std::move(tpl));
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->Frame(kStep);
  }
  // Runs frames until at least `seconds` of unscaled time have passed.
  void Seconds(double seconds) {
    int frames = static_cast<int>(seconds / kStep + 0.5);
    Frames(frames);
  }

  SettingsStore store;
  ScopedLogCapture log;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

}  // namespace curbside::testing
