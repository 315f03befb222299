#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/data/DataErrors.h"

namespace curbside {

// Deeper nesting than any data file needs is refused before anything is built from it: a JSON
// value is copied and compared recursively, so a deep one would overflow the stack.
inline constexpr int kMaxJsonDepth = 64;

// A parsed JSON text, or what is wrong with it: "not valid JSON at line 2, column 15",
// "number out of range at line 1, column 1", "nested deeper than 64 levels at line 3, column 9".
// Never throws.
struct CheckedJson {
  std::optional<nlohmann::json> value;
  std::string problem;
};
CheckedJson ParseCheckedJson(const std::string& text);

// A saved record's text: the top-level value and, for an object, its members. A member that
// nests (an object, an array) is kept as an empty one of its kind and nothing below it is
// built, so any depth is taken: a record holds plain values and ignores what it does not have.
// The problems are those of ParseCheckedJson, never "nested deeper".
CheckedJson ParseJsonMembers(const std::string& text);

// Whether `value` is an integer a 32-bit signed field holds. Compared as what it is: an unsigned
// 2^64 - 1, read as signed, would be -1.
bool IsInt32(const nlohmann::json& value);

// Reads a whole JSON file; a missing or unreadable file or bad JSON is reported with the file
// name and, for bad JSON, the line and column of the fault.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, DataErrors& errors);
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& source, DataErrors& errors);

}  // namespace curbside
