#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/data/DataErrors.h"

namespace curbside {

// Reads a whole JSON file; a missing file or bad JSON is reported with the file name and the
// line and column of the fault.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, DataErrors& errors);
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& source, DataErrors& errors);

}  // namespace curbside
