#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"
#include "platform/screen/DeviceProfile.h"

namespace curbside {

// One input of a recorded play: a queued input event, or the press of a button by its
// operation (the bot's "start", a script's `press`). `frame` counts from the play's start:
// the event is taken by that frame's input stage; a press happens just before that frame.
struct ReplayInput {
  std::int64_t frame = 1;
  std::optional<Input::Event> event;
  std::string press;  // the operation when `event` is empty

  bool operator==(const ReplayInput& other) const;
};

// The digest of the state after a frame (see StateDigest).
struct ReplayCheckpoint {
  std::int64_t frame = 0;
  std::string digest;
  std::optional<nlohmann::json> state;  // the StateSummary then, which names what a divergence changed

  bool operator==(const ReplayCheckpoint&) const = default;
};

// All that plays a game again: the level (by name in the data, or a level file's content),
// the seed, the saved records at the start, the device, the frame step and every input, then
// how the play ended. Stored as one JSON object, written by ReplayText and read by ParseReplay.
//
// Format 2: what only decorates draws from a stream of its own. Format 1 (read still) was
// recorded when a standing passenger's spot on a bus took two draws of the shared stream, so
// from the first passenger who stood such a play deals other buses and refills today.
struct Replay {
  static constexpr int kFormat = 2;
  static constexpr int kSharedDecorationFormat = 1;

  int format = kFormat;               // the format it was recorded in

  std::string level;                  // "first/03", or the level file's path as given
  std::optional<nlohmann::json> levelFile;  // the level file's content, for a level given as a file
  std::int32_t seed = 0;
  std::map<std::string, nlohmann::json> records;  // the settings store at the start: key -> int or string
  DeviceProfile device;
  double dt = 1.0 / 60.0;  // [Units: s]
  std::vector<ReplayInput> inputs;
  std::vector<ReplayCheckpoint> checkpoints;
  std::int64_t frames = 0;   // frames the play ran
  std::string outcome;       // "Completed", "Failed", "Timeout", "Crashed" or "Unfinished"
  std::string digest;        // of the state after the last frame
  std::optional<nlohmann::json> finalState;  // its StateSummary
  std::string levelHash;     // ContentHash of the level's file when recorded; empty if unknown

  bool operator==(const Replay& other) const;
};

// One input in the replay's form, and back (false, with `error`, when it is not one).
nlohmann::ordered_json ReplayInputJson(const ReplayInput& input);
bool ParseReplayInput(const nlohmann::json& json, ReplayInput& out, std::string& error);

// The replay as JSON text (one object, pretty-printed, newline at the end).
std::string ReplayText(const Replay& replay);
// Reads a replay from its text. False, with `error` saying what and where, on anything that is
// not a well-formed replay of a format this game reads; never throws.
bool ParseReplay(std::string_view text, Replay& out, std::string& error);
// Empty for a replay of this format; for an older one, why its play may go another way here.
std::string ReplayFormatWarning(const Replay& replay);

}  // namespace curbside
