#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace curbside {

class Engine;

// The game's state as the headless contract writes it at exit: state, level, progression,
// settings, bus, dock, frame and time. Colours are written by their enumeration names.
nlohmann::ordered_json CaptureState(Engine& engine);
bool WriteStateFile(Engine& engine, const std::string& file, std::string& error);

}  // namespace curbside
