#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace curbside {

// Reads one member of a stored record. A missing member, or one of the wrong type, keeps the
// field's default: a hand-edited save must not take the rest of the record with it.
inline void ReadSavedMember(const nlohmann::json& json, const char* name, std::int32_t& field) {
  auto it = json.find(name);
  if (it == json.end() || !it->is_number_integer()) return;
  // An unsigned number above the signed range would read as negative: 2^64 - 1 as -1.
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(INT32_MAX)) field = static_cast<std::int32_t>(v);
    return;
  }
  const auto v = it->get<std::int64_t>();
  if (v >= INT32_MIN && v <= INT32_MAX) field = static_cast<std::int32_t>(v);
}

inline void ReadSavedMember(const nlohmann::json& json, const char* name, bool& field) {
  auto it = json.find(name);
  if (it != json.end() && it->is_boolean()) field = it->get<bool>();
}

}  // namespace curbside
