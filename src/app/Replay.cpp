/*
 * Turns a Replay into JSON text and back, and decides when two replays are equal. Writing goes
 * from ReplayText through ReplayInputJson and DeviceJson; reading goes from ParseReplay through
 * one Read function for each part. The Read functions share one error string through Reader, which
 * keeps the first fault, so that string must be empty when reading begins. The writer and the
 * reader must agree on member names, the order of the insets and the name tables, so a change on
 * one side needs its match on the other.
 */
#include "app/Replay.h"

#include <cmath>
#include <fmt/format.h>

#include "platform/data/EnumNames.h"
#include "platform/data/JsonFile.h"
#include "platform/screen/ScreenOrientation.h"

namespace curbside {

namespace {

using Json = nlohmann::ordered_json;

// Both name tables serve writing and reading. A key that can be recorded needs an entry here,
// because NameIn gives the first name for a value it does not find.
constexpr std::pair<Key, std::string_view> kKeyNames[] = {
    {Key::Escape, "Escape"}, {Key::F11, "F11"}, {Key::R, "R"}, {Key::Space, "Space"}, {Key::Enter, "Enter"}};
constexpr std::pair<TouchPhase, std::string_view> kPhaseNames[] = {{TouchPhase::Began, "Began"},
                                                                     {TouchPhase::Moved, "Moved"},
                                                                     {TouchPhase::Stationary, "Stationary"},
                                                                     {TouchPhase::Ended, "Ended"},
                                                                     {TouchPhase::Canceled, "Canceled"}};

template <class E, std::size_t N>
std::string_view NameIn(const std::pair<E, std::string_view> (&table)[N], E value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return table[0].second;
}

// Unlike NameIn this has no fallback, so a name that is not in the table makes the reader refuse
// the input.
template <class E, std::size_t N>
std::optional<E> ValueIn(const std::pair<E, std::string_view> (&table)[N], std::string_view name) {
  for (const auto& [v, n] : table)
    if (n == name) return v;
  return std::nullopt;
}

// The member named after the kind is what ReadEvent later looks for. Positions widen from float to
// double without loss, so reading them back gives the same float.
Json EventJson(const Input::Event& e) {
  Json json;
  switch (e.type) {
    case Input::Event::Type::Key:
      json["key"] = NameIn(kKeyNames, e.key);
      json["down"] = e.down;
      break;
    case Input::Event::Type::Mouse:
      json["mouse"] = e.button;
      json["down"] = e.down;
      json["x"] = e.position.x;
      json["y"] = e.position.y;
      break;
    case Input::Event::Type::Move:
      json["move"] = true;
      json["x"] = e.position.x;
      json["y"] = e.position.y;
      break;
    case Input::Event::Type::Touch:
      json["touch"] = e.button;
      json["phase"] = NameIn(kPhaseNames, e.phase);
      json["x"] = e.position.x;
      json["y"] = e.position.y;
      break;
  }
  return json;
}

// Replay's equality compares devices through this form too, so a profile field counts there only
// if it is written here.
Json DeviceJson(const DeviceProfile& d) {
  Json json;
  json["name"] = d.name;
  json["width"] = d.width;
  json["height"] = d.height;
  json["orientation"] = EnumName(d.orientation);
  json["insets"] = {d.insets.left, d.insets.right, d.insets.top, d.insets.bottom};
  json["dpi"] = d.dpi;
  json["slow"] = d.slow;
  return json;
}

// Reads members of one JSON object, remembering the first fault with its place.
class Reader {
 public:
  // Holds references to the object and the error string, so both must outlive the Reader. `where`
  // is the start of its messages, such as "input 3".
  Reader(const nlohmann::json& object, std::string where, std::string& error)
      : object_(object), where_(std::move(where)), error_(error) {}

  bool IsObject() {
    if (object_.is_object()) return true;
    return Fail(where_ + ": expected an object");
  }
  // An optional member that is absent gives null without an error. The typed readers below then
  // return true and leave `out` as it was, so its earlier value serves as the default.
  const nlohmann::json* Member(const char* key, bool required = true) {
    auto it = object_.find(key);
    if (it != object_.end()) return &*it;
    if (required) Fail(Field(key) + ": missing");
    return nullptr;
  }
  bool Int(const char* key, std::int64_t& out, std::int64_t min, std::int64_t max, bool required = true) {
    const nlohmann::json* v = Member(key, required);
    if (!v) return !required;
    if (!v->is_number_integer()) return Fail(Field(key) + ": expected an integer");
    // Numbers above the signed range must be caught before the conversion. A seed of
    // 18446744073709551615 would turn into -1, which lies inside the seed's range and would pass.
    // The comparison casts `max`, so `max` must not be negative.
    const bool tooBig = v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(max);
    const std::int64_t value = tooBig ? max : v->get<std::int64_t>();
    if (tooBig || value < min || value > max)
      return Fail(Field(key) + fmt::format(": {} outside {} .. {}", v->dump(), min, max));
    out = value;
    return true;
  }
  bool Number(const char* key, double& out, bool required = true) {
    const nlohmann::json* v = Member(key, required);
    if (!v) return !required;
    if (!v->is_number() || !std::isfinite(v->get<double>())) return Fail(Field(key) + ": expected a number");
    out = v->get<double>();
    return true;
  }
  bool Float(const char* key, float& out, bool required = true) {
    // Starting from `out` keeps the default when an optional member is absent.
    double value = out;
    if (!Number(key, value, required)) return false;
    // The limit lies below the largest float, about 3.4e38, so the cast that follows cannot give
    // infinity.
    if (std::fabs(value) > 1e30) return Fail(Field(key) + ": out of range");
    out = static_cast<float>(value);
    return true;
  }
  bool Bool(const char* key, bool& out, bool required = true) {
    const nlohmann::json* v = Member(key, required);
    if (!v) return !required;
    if (!v->is_boolean()) return Fail(Field(key) + ": expected true or false");
    out = v->get<bool>();
    return true;
  }
  bool String(const char* key, std::string& out, bool required = true) {
    const nlohmann::json* v = Member(key, required);
    if (!v) return !required;
    if (!v->is_string()) return Fail(Field(key) + ": expected a string");
    out = v->get<std::string>();
    return true;
  }
  // Returns false so that a caller can report and leave in one statement. Later faults do not
  // replace the first, so text left over from an earlier read would hide the new fault;
  // ParseReplay and ParseReplayInput clear it for that reason.
  bool Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
    return false;
  }
  std::string Field(const char* key) const { return where_ + ", field '" + key + "'"; }
  const std::string& Where() const { return where_; }

 private:
  const nlohmann::json& object_;
  std::string where_;
  std::string& error_;
};

bool ReadEvent(Reader& r, const nlohmann::json& json, Input::Event& e) {
  std::int64_t button = 0;
  // Keys come first because they carry no position, while the other kinds need x and y. The kinds
  // are tested in order, so an entry with both 'mouse' and 'touch' reads as a mouse event.
  if (json.contains("key")) {
    std::string name;
    if (!r.String("key", name) || !r.Bool("down", e.down)) return false;
    auto key = ValueIn(kKeyNames, name);
    if (!key) return r.Fail(r.Field("key") + ": unknown key '" + name + "'");
    e.type = Input::Event::Type::Key;
    e.key = *key;
    return true;
  }
  if (!r.Float("x", e.position.x) || !r.Float("y", e.position.y)) return false;
  if (json.contains("mouse")) {
    if (!r.Int("mouse", button, 0, 15) || !r.Bool("down", e.down)) return false;
    e.type = Input::Event::Type::Mouse;
    e.button = static_cast<int>(button);
    return true;
  }
  if (json.contains("touch")) {
    std::string phase;
    if (!r.Int("touch", button, 0, 1 << 20) || !r.String("phase", phase)) return false;
    auto value = ValueIn(kPhaseNames, phase);
    if (!value) return r.Fail(r.Field("phase") + ": unknown phase '" + phase + "'");
    e.type = Input::Event::Type::Touch;
    e.button = static_cast<int>(button);
    e.phase = *value;
    return true;
  }
  // Only the presence of 'move' counts; its value is not looked at.
  if (json.contains("move")) {
    e.type = Input::Event::Type::Move;
    return true;
  }
  return r.Fail(r.Where() + ": expected one of 'press', 'key', 'mouse', 'touch', 'move'");
}

// About 1.1 trillion frames, some 580 years at 60 frames a second. It leaves ample room for sums
// on frame numbers, such as `last + 1` in ReadCheckpoints.
constexpr std::int64_t kMaxFrames = std::int64_t{1} << 40;

bool ReadInputs(const nlohmann::json& list, std::vector<ReplayInput>& out, std::string& error) {
  if (!list.is_array()) return Reader(list, "inputs", error).Fail("field 'inputs': expected an array");
  // The lowest frame the next input may have. Inputs may share a frame but not go back: 5, 5, 7 is
  // read, while 5, 4 fails with 4 outside the range that starts at 5.
  std::int64_t last = 1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Reader r(list[i], fmt::format("input {}", i + 1), error);
    if (!r.IsObject()) return false;
    ReplayInput input;
    if (!r.Int("frame", input.frame, last, kMaxFrames)) return false;
    last = input.frame;
    if (list[i].contains("press")) {
      if (!r.String("press", input.press)) return false;
      // An empty `press` is what an input with an event has, so a press without an operation would
      // say nothing.
      if (input.press.empty()) return r.Fail(r.Field("press") + ": empty");
    } else {
      Input::Event e;
      if (!ReadEvent(r, list[i], e)) return false;
      input.event = e;
    }
    out.push_back(std::move(input));
  }
  return true;
}

bool ReadCheckpoints(const nlohmann::json& list, std::vector<ReplayCheckpoint>& out, std::string& error) {
  if (!list.is_array()) return Reader(list, "checkpoints", error).Fail("field 'checkpoints': expected an array");
  // Checkpoints must rise strictly, because a frame has one state: after frame 60 the next may be
  // 61 at the earliest, and the first may be 1.
  std::int64_t last = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Reader r(list[i], fmt::format("checkpoint {}", i + 1), error);
    ReplayCheckpoint c;
    if (!r.IsObject() || !r.Int("frame", c.frame, last + 1, kMaxFrames) || !r.String("digest", c.digest)) return false;
    if (const nlohmann::json* state = r.Member("state", false)) c.state = *state;
    last = c.frame;
    out.push_back(std::move(c));
  }
  return true;
}

bool ReadDevice(const nlohmann::json& json, DeviceProfile& d, std::string& error) {
  Reader r(json, "device", error);
  std::int64_t width = 0, height = 0;
  std::string orientation;
  if (!r.IsObject() || !r.String("name", d.name) || !r.Int("width", width, 1, 1 << 16) ||
      !r.Int("height", height, 1, 1 << 16) || !r.String("orientation", orientation) || !r.Float("dpi", d.dpi) ||
      !r.Bool("slow", d.slow))
    return false;
  d.width = static_cast<int>(width);
  d.height = static_cast<int>(height);
  auto value = EnumFromName<ScreenOrientation>(orientation);
  if (!value) return r.Fail(r.Field("orientation") + ": unknown orientation '" + orientation + "'");
  d.orientation = *value;
  const nlohmann::json* insets = r.Member("insets");
  if (!insets) return false;
  if (!insets->is_array() || insets->size() != 4) return r.Fail(r.Field("insets") + ": expected 4 numbers");
  // The same order as DeviceJson writes, so [0, 0, 44, 34] means 44 at the top and 34 at the
  // bottom.
  float* fields[] = {&d.insets.left, &d.insets.right, &d.insets.top, &d.insets.bottom};
  // An inset is screen pixels; a value beyond a float would write back as null and never read again.
  constexpr double kMaxInset = 1 << 16;
  for (std::size_t i = 0; i < 4; ++i) {
    const nlohmann::json& inset = (*insets)[i];
    if (!inset.is_number() || !(inset.get<double>() >= 0.0 && inset.get<double>() <= kMaxInset))
      return r.Fail(r.Field("insets") + fmt::format(": expected 4 numbers from 0 to {}", kMaxInset));
    *fields[i] = inset.get<float>();
  }
  return true;
}

bool ReadRecords(const nlohmann::json& json, std::map<std::string, nlohmann::json>& out, std::string& error) {
  if (!json.is_object()) return Reader(json, "records", error).Fail("field 'records': expected an object");
  for (const auto& [key, value] : json.items()) {
    // Prepare puts these values back with SetString and SetInt, so a boolean, a fraction or a
    // larger integer is refused here, with its key.
    if (!value.is_string() && !IsInt32(value))  // a store integer is 32 bits
      return Reader(json, "records", error).Fail("field 'records', key '" + key + "': expected a string or integer");
    out[key] = value;
  }
  return true;
}

}  // namespace

bool ReplayInput::operator==(const ReplayInput& other) const {
  // Once this line is passed, both sides have an event or neither has, so the second one can be
  // read without a test of its own.
  if (frame != other.frame || press != other.press || event.has_value() != other.event.has_value()) return false;
  if (!event) return true;
  const Input::Event& a = *event;
  const Input::Event& b = *other.event;
  // Fields count even where the event's type does not use them: two key events with different
  // positions are unequal.
  return a.type == b.type && a.key == b.key && a.button == b.button && a.down == b.down && a.position == b.position &&
         a.phase == b.phase;
}

bool Replay::operator==(const Replay& other) const {
  return format == other.format && level == other.level && levelFile == other.levelFile && seed == other.seed && records == other.records &&
         DeviceJson(device) == DeviceJson(other.device) && dt == other.dt && inputs == other.inputs &&
         checkpoints == other.checkpoints && frames == other.frames && outcome == other.outcome &&
         digest == other.digest && finalState == other.finalState && levelHash == other.levelHash;
}

nlohmann::ordered_json ReplayInputJson(const ReplayInput& input) {
  Json entry;
  entry["frame"] = input.frame;
  if (input.event) {
    entry.update(EventJson(*input.event));
  } else {
    entry["press"] = input.press;
  }
  return entry;
}

bool ParseReplayInput(const nlohmann::json& json, ReplayInput& out, std::string& error) {
  std::vector<ReplayInput> one;
  error.clear();
  // Wrapping the input in an array of one applies the same checks as a whole replay, so faults are
  // reported as "input 1". `out` changes only on success.
  if (!ReadInputs(nlohmann::json::array({json}), one, error)) return false;
  out = std::move(one.front());
  return true;
}

std::string ReplayText(const Replay& replay) {
  Json json;
  json["format"] = replay.format;
  json["level"] = replay.level;
  if (replay.levelFile) json["level_file"] = *replay.levelFile;
  json["seed"] = replay.seed;
  // Set before the loop so that a play without saved records still writes an empty object;
  // ParseReplay requires the member.
  json["records"] = Json::object();
  for (const auto& [key, value] : replay.records) json["records"][key] = value;
  json["device"] = DeviceJson(replay.device);
  json["dt"] = replay.dt;
  Json inputs = Json::array();
  for (const ReplayInput& input : replay.inputs) inputs.push_back(ReplayInputJson(input));
  json["inputs"] = std::move(inputs);
  Json checkpoints = Json::array();
  for (const ReplayCheckpoint& c : replay.checkpoints) {
    Json checkpoint{{"frame", c.frame}, {"digest", c.digest}};
    // Left out when absent rather than written as null, since the reader would take a null as a
    // state that is present.
    if (c.state) checkpoint["state"] = *c.state;
    checkpoints.push_back(std::move(checkpoint));
  }
  json["checkpoints"] = std::move(checkpoints);
  json["frames"] = replay.frames;
  json["outcome"] = replay.outcome;
  json["digest"] = replay.digest;
  if (replay.finalState) json["final_state"] = *replay.finalState;
  if (!replay.levelHash.empty()) json["level_hash"] = replay.levelHash;
  return json.dump(1) + "\n";
}

bool ParseReplay(std::string_view text, Replay& out, std::string& error) {
  error.clear();
  // Checked first, as every data file is: a number beyond a double is named with its place, and
  // a value nested too deep is refused before a copy of it could overflow the stack.
  CheckedJson parsed = ParseCheckedJson(std::string(text));
  if (!parsed.value) {
    error = parsed.problem;
    return false;
  }
  const nlohmann::json& json = *parsed.value;
  Reader r(json, "replay", error);
  if (!r.IsObject()) return false;
  std::int64_t format = 0;
  // The format is settled before other members are read, so a replay of a newer format is refused
  // by its number and not by some member it lacks. The range also makes the later cast to int fit.
  if (!r.Int("format", format, 0, 1 << 30)) return false;
  if (format < Replay::kSharedDecorationFormat || format > Replay::kFormat)
    return r.Fail(r.Field("format") + fmt::format(": replay format {} is not one this game reads ({} to {})", format,
                                                  Replay::kSharedDecorationFormat, Replay::kFormat));
  // Filled apart from `out`, so a fault halfway through leaves the caller's replay as it was.
  Replay replay;
  replay.format = static_cast<int>(format);
  std::int64_t seed = 0;
  if (!r.String("level", replay.level) || !r.Int("seed", seed, INT32_MIN, INT32_MAX) ||
      !r.Number("dt", replay.dt) || !r.Int("frames", replay.frames, 0, kMaxFrames) ||
      !r.String("outcome", replay.outcome) || !r.String("digest", replay.digest))
    return false;
  replay.seed = static_cast<std::int32_t>(seed);
  if (replay.dt < 1e-4 || replay.dt > 1.0) return r.Fail(r.Field("dt") + ": outside 0.0001 .. 1 seconds");
  if (const nlohmann::json* state = r.Member("final_state", false)) replay.finalState = *state;
  if (!r.String("level_hash", replay.levelHash, false)) return false;
  if (const nlohmann::json* file = r.Member("level_file", false)) {
    if (!file->is_object()) return r.Fail(r.Field("level_file") + ": expected a level file's object");
    replay.levelFile = *file;
  }
  const nlohmann::json* records = r.Member("records");
  const nlohmann::json* device = r.Member("device");
  const nlohmann::json* inputs = r.Member("inputs");
  const nlohmann::json* checkpoints = r.Member("checkpoints");
  // All four have been looked up by now, but the error names the first one missing: without
  // 'records' and 'inputs' it speaks of 'records'.
  if (!records || !device || !inputs || !checkpoints) return false;
  if (!ReadRecords(*records, replay.records, error) || !ReadDevice(*device, replay.device, error) ||
      !ReadInputs(*inputs, replay.inputs, error) || !ReadCheckpoints(*checkpoints, replay.checkpoints, error))
    return false;
  out = std::move(replay);
  return true;
}

std::string ReplayFormatWarning(const Replay& replay) {
  // Format 2 gives an empty text and format 1 the warning. ParseReplay accepts both, so a caller
  // has to ask here, as RecordedRun::Load does.
  if (replay.format >= Replay::kFormat) return {};
  return fmt::format(
      "replay, field 'format': recorded in replay format {}, when a standing passenger's spot on a bus was drawn from the "
      "game's own random stream; this game draws it apart, so from the first passenger who stands the buses and "
      "refills come otherwise and the play is expected to diverge there (record it again to replay it draw for draw)",
      replay.format);
}

}  // namespace curbside
