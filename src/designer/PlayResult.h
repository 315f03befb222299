#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace curbside {

// How one simulated play went.
struct PlayResult {
  enum class Outcome { Completed, Failed, Timeout, Crashed };

  std::int64_t index = 0;  // the play's place in the whole simulation
  std::string level;
  std::int32_t seed = 0;
  Outcome outcome = Outcome::Timeout;
  std::int32_t movesLeft = 0;
  std::int32_t taps = 0;
  double gameSeconds = 0.0;
  std::string failureCause;  // a Failed play's cause (see FailureWatch); empty otherwise
  std::int32_t failSafes = 0;    // walks the fail-safe finished
  bool timed = true;             // false for a play of the rules model: no game seconds, no walks
  std::string bot;               // the policy's name
  std::int32_t botSeed = 0;      // the bot's own draws (the seed itself unless the board is fixed)
  std::int64_t choices = 0;      // distinct groups open to the player, summed over the taps
  std::int32_t wastedTaps = 0;   // taps that carried nobody to a bus or into a slot with room
  bool dockFilled = false;       // every dock slot was taken at some moment
  std::optional<nlohmann::json> replay;  // when the simulation keeps it

  bool Won() const { return outcome == Outcome::Completed; }

  // The one-line form a worker sends (the replay included).
  nlohmann::json ToJson() const;
  // False when `json` is not a result's form.
  static bool FromJson(const nlohmann::json& json, PlayResult& out);
};

const char* OutcomeName(PlayResult::Outcome outcome);

}  // namespace curbside
