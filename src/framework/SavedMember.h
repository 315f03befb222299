#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace curbside {

// Reads one member of a stored record into its field. A missing member keeps the field's
// default. A member of the wrong kind or outside the field's range ("3.0", "\"3\"", 2147483648,
// -1 for a count) is not guessed at: the field is left alone and the problem returned
// ("member 'CurrentLevel': expected a whole number from 0 to 2147483647, got 3.0"), "" when
// it reads. The game writes counts from 0 up only.
std::string ReadSavedCount(const nlohmann::json& json, const char* name, std::int32_t& field);
std::string ReadSavedMember(const nlohmann::json& json, const char* name, bool& field);

// The problems of several members joined with "; ", "" when there are none.
std::string JoinSavedProblems(std::initializer_list<std::string> problems);

}  // namespace curbside
