/*
 * Looks up one member of a JSON record, checks its kind and range, and only then writes the
 * caller's field. Problems travel back as text, with an empty string meaning success, so the
 * results of several reads can go straight into the joining function. A record that is not an
 * object finds no members and so reads as all defaults.
 */
#include "framework/SavedMember.h"

namespace curbside {

namespace {

std::string Shown(const nlohmann::json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "an array";
  // A string keeps its quotes here, so "3" reads differently from the number 3.
  return value.dump();
}

std::string Problem(const char* name, const char* expected, const nlohmann::json& value) {
  return std::string("member '") + name + "': expected " + expected + ", got " + Shown(value);
}

}  // namespace

std::string ReadSavedCount(const nlohmann::json& json, const char* name, std::int32_t& field) {
  auto it = json.find(name);
  if (it == json.end()) return {};
  // Compared as what it is: an unsigned 2^64 - 1 read as signed would be -1.
  const bool inRange = it->is_number_unsigned() ? it->get<std::uint64_t>() <= std::uint64_t{INT32_MAX}
                                                : it->is_number_integer() && it->get<std::int64_t>() >= 0 &&
                                                      it->get<std::int64_t>() <= INT32_MAX;
  if (!inRange) return Problem(name, "a whole number from 0 to 2147483647", *it);
  // The range check above makes this narrowing lossless.
  field = static_cast<std::int32_t>(it->get<std::int64_t>());
  return {};
}

std::string ReadSavedMember(const nlohmann::json& json, const char* name, bool& field) {
  auto it = json.find(name);
  if (it == json.end()) return {};
  if (!it->is_boolean()) return Problem(name, "true or false", *it);
  field = it->get<bool>();
  return {};
}

std::string JoinSavedProblems(std::initializer_list<std::string> problems) {
  std::string joined;
  for (const std::string& problem : problems) {
    if (problem.empty()) continue;
    // Empty entries are already skipped, so "", "a", "b" gives "a; b".
    if (!joined.empty()) joined += "; ";
    joined += problem;
  }
  return joined;
}

}  // namespace curbside
