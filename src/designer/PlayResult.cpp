/*
 * Converts the result of one play to JSON and back, for sending it between processes. ToJson and
 * FromJson must agree on keys and types, and both take the outcome's spelling from OutcomeName.
 */
#include "designer/PlayResult.h"

namespace curbside {

const char* OutcomeName(PlayResult::Outcome outcome) {
  switch (outcome) {
    case PlayResult::Outcome::Completed:
      return "Completed";
    case PlayResult::Outcome::Failed:
      return "Failed";
    case PlayResult::Outcome::Timeout:
      return "Timeout";
    case PlayResult::Outcome::Crashed:
      return "Crashed";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so compilers that
  // check for it can warn when a new outcome is not handled.
  return "Crashed";
}

nlohmann::json PlayResult::ToJson() const {
  nlohmann::json json;
  json["index"] = index;
  json["level"] = level;
  json["seed"] = seed;
  json["outcome"] = OutcomeName(outcome);
  json["moves_left"] = movesLeft;
  json["taps"] = taps;
  json["game_seconds"] = gameSeconds;
  json["failure_cause"] = failureCause;
  json["fail_safes"] = failSafes;
  // Written only when false; FromJson takes a missing key as true, so the two must keep the same
  // default.
  if (!timed) json["timed"] = false;
  json["bot"] = bot;
  json["bot_seed"] = botSeed;
  json["choices"] = choices;
  json["wasted_taps"] = wastedTaps;
  json["dock_filled"] = dockFilled;
  if (replay) json["replay"] = *replay;
  return json;
}

bool PlayResult::FromJson(const nlohmann::json& json, PlayResult& out) {
  try {
    // Collects into a local result, so that `out` is untouched when a later field proves missing
    // or of the wrong type.
    PlayResult r;
    r.index = json.at("index").get<std::int64_t>();
    r.level = json.at("level").get<std::string>();
    r.seed = json.at("seed").get<std::int32_t>();
    const std::string outcome = json.at("outcome").get<std::string>();
    bool known = false;
    // Compares with the names ToJson writes instead of repeating them. A new outcome must be added
    // to this list too, or its results are refused as unknown.
    for (Outcome o : {Outcome::Completed, Outcome::Failed, Outcome::Timeout, Outcome::Crashed})
      if (outcome == OutcomeName(o)) {
        r.outcome = o;
        known = true;
      }
    if (!known) return false;
    r.movesLeft = json.at("moves_left").get<std::int32_t>();
    r.taps = json.at("taps").get<std::int32_t>();
    r.gameSeconds = json.at("game_seconds").get<double>();
    r.failureCause = json.at("failure_cause").get<std::string>();
    r.failSafes = json.at("fail_safes").get<std::int32_t>();
    r.timed = json.value("timed", true);
    r.bot = json.at("bot").get<std::string>();
    r.botSeed = json.at("bot_seed").get<std::int32_t>();
    r.choices = json.at("choices").get<std::int64_t>();
    r.wastedTaps = json.at("wasted_taps").get<std::int32_t>();
    r.dockFilled = json.at("dock_filled").get<bool>();
    // The replay is optional in the JSON; the keys read with at() above are required, and a
    // missing one throws.
    if (json.contains("replay")) r.replay = json["replay"];
    out = std::move(r);
    return true;
  } catch (const nlohmann::json::exception&) {
    // Covers missing keys and wrong types alike, as the library derives both errors from this
    // class.
    return false;
  }
}

}  // namespace curbside
