/*
 * Gathers a snapshot of the running game into one JSON object and writes it to a file. Live parts
 * come from scene objects and from the bus stop and dock instances, while progression and settings
 * come from the settings store as last saved there. Each part copes with its source being absent,
 * so a snapshot can be taken without a level loaded. WriteStateFile captures only after the file
 * has opened.
 */
#include "app/StateDump.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "board/LevelHandler.h"
#include "framework/GameManager.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"
#include "transport/DockComponent.h"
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
  // The final false turns exceptions off: broken text comes back as a discarded value, which the
  // next line turns into null.
  auto json = nlohmann::ordered_json::parse(text, nullptr, false);
  return json.is_discarded() ? nlohmann::ordered_json(nullptr) : json;
}

// Every state other than Playing is written as "Menu", and so is a scene without a GameManager.
std::string StateName(Engine& engine) {
  auto* manager = engine.scenes().FindObjectOfType<GameManager>();
  return manager && manager->GetState() == GameStateEnum::Playing ? "Playing" : "Menu";
}

nlohmann::ordered_json LevelState(Engine& engine) {
  auto* level = engine.scenes().FindObjectOfType<LevelHandler>();
  // Without a level the whole entry is null, which a reader can tell from a level whose counters
  // are 0.
  if (!level) return nullptr;
  nlohmann::ordered_json json;
  json["moves"] = level->Moves;
  json["objective_amount"] = level->ObjectiveAmount;
  json["objective_counter"] = level->ObjectiveCounter;
  json["completed"] = level->IsCompleted();
  json["failed"] = level->IsFailed();
  return json;
}

nlohmann::ordered_json BusState() {
  BusStopComponent* stop = BusStopComponent::Instance();
  BusComponent* bus = stop ? stop->CurrentBus() : nullptr;
  // Null covers both a missing stop and a stop with no bus at it.
  if (!bus) return nullptr;
  nlohmann::ordered_json json;
  json["color"] = std::string(EnumName(bus->ItemType()));
  json["count"] = bus->CurrentCharacters();
  return json;
}

nlohmann::ordered_json DockState() {
  nlohmann::ordered_json slots = nlohmann::ordered_json::array();
  DockComponent* dock = DockComponent::Instance();
  // A missing dock gives an empty array, not null, so readers can loop over the result either way.
  if (!dock) return slots;
  for (const auto& slot : dock->GetDockItems()) {
    nlohmann::ordered_json json;
    json["color"] = std::string(EnumName(slot.ItemType));
    json["count"] = slot.Characters.size();
    json["free"] = slot.Free;
    slots.push_back(json);
  }
  return slots;
}

}  // namespace

nlohmann::ordered_json CaptureState(Engine& engine) {
  // ordered_json keeps keys in the order they are first assigned, so the order of these lines is
  // the order in the file.
  nlohmann::ordered_json state;
  state["state"] = StateName(engine);
  state["level"] = LevelState(engine);
  state["progression"] = StoredRecord(Progression::Key);
  state["settings"] = StoredRecord(GeneralSettings::Key);
  state["bus"] = BusState();
  state["dock"] = DockState();
  state["frame"] = engine.time().FrameCount();
  state["time"] = engine.time().PreciseTime();
  return state;
}

bool WriteStateFile(Engine& engine, const std::string& file, std::string& error) {
  // Opening empties an existing file, so a later failure does not bring the old contents back.
  std::ofstream out(file);
  if (!out) {
    // errno is read straight after the failed open, before another library call can change it.
    error = file + ": cannot write the state file (" + std::strerror(errno) + ")";
    return false;
  }
  out << CaptureState(engine).dump(2) << "\n";
  // The text sits in the stream's buffer until the flush: a full disk shows only there.
  if (out.flush()) return true;
  // A file that fails here may be left incomplete on disk.
  error = file + ": cannot write the state file (" + std::strerror(errno) + ")";
  return false;
}

}  // namespace curbside
