#include "app/StateDump.h"

#include <fstream>

#include "framework/GameManager.h"
#include "framework/GeneralSettings.h"
#include "framework/Progression.h"
#include "platform/core/SettingsStore.h"
#include "platform/engine/Engine.h"

namespace curbside {

namespace {

// A saved record exactly as stored: its JSON text parsed, or null when absent or unreadable.
nlohmann::ordered_json StoredRecord(const char* key) {
  const std::string text = SettingsStore::Active().GetString(key);
  if (text.empty()) return nullptr;
  auto json = nlohmann::ordered_json::parse(text, nullptr, false);
  return json.is_discarded() ? nlohmann::ordered_json(nullptr) : json;
}

std::string StateName(Engine& engine) {
  auto* manager = engine.scenes().FindObjectOfType<GameManager>();
  return manager && manager->GetState() == GameStateEnum::Playing ? "Playing" : "Menu";
}

}  // namespace

nlohmann::ordered_json CaptureState(Engine& engine) {
  nlohmann::ordered_json state;
  state["state"] = StateName(engine);
  state["level"] = nullptr;
  state["progression"] = StoredRecord(Progression::Key);
  state["settings"] = StoredRecord(GeneralSettings::Key);
  state["bus"] = nullptr;
  state["dock"] = nlohmann::ordered_json::array();
  state["frame"] = engine.time().FrameCount();
  state["time"] = engine.time().PreciseTime();
  return state;
}

bool WriteStateFile(Engine& engine, const std::string& file, std::string& error) {
  std::ofstream out(file);
  if (!out) {
    error = file + ": cannot write the state file";
    return false;
  }
  out << CaptureState(engine).dump(2) << "\n";
  return static_cast<bool>(out);
}

}  // namespace curbside
