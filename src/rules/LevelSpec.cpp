/*
 * Turns a level's JSON text into a LevelSpec, stopping at the first fault and returning it as a
 * message; an empty string means success. Read parses the text and hands it to FromJson, which
 * resets the output and then reads the handler, the rows and the tutorial. The handler has to come
 * first, because its ItemTypes limits the colours the other two may name. After a fault the output
 * may hold the parts read so far.
 */
#include "rules/LevelSpec.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace curbside::rules {

namespace {

using nlohmann::json;

// A name's place in this table is its Colour value, so reordering the names would recolour
// existing levels.
const char* const kColourNames[kMaxColours] = {"Color1_Pink",   "Color2_Blue",   "Color3_Yellow",
                                               "Color4_Red",    "Color5_Purple", "Color6_X"};

std::optional<Colour> ColourNamed(const json& value) {
  if (!value.is_string()) return std::nullopt;
  for (int i = 0; i < kMaxColours; ++i)
    if (value.get<std::string>() == kColourNames[i]) return static_cast<Colour>(i);
  return std::nullopt;
}

// A missing key counts as success and leaves `out` at the default it came with. A number written
// as 50.0 is refused, since the parser stores it as floating point. On a fault `out` is unchanged
// and `error` is set.
bool ReadInt(const json& handler, const char* key, std::int32_t& out, std::string& error) {
  if (!handler.contains(key)) return true;
  const json& v = handler[key];
  if (!v.is_number_integer() || v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX) {
    error = std::string("handler: ") + key + ": expected a 32-bit integer";
    return false;
  }
  out = v.get<std::int32_t>();
  return true;
}

std::string ReadHandler(const json& handler, LevelSpec& out) {
  std::string error;
  if (!handler.is_object()) return "handler: expected an object";
  if (!ReadInt(handler, "ItemTypes", out.itemTypes, error) || !ReadInt(handler, "Moves", out.moves, error) ||
      !ReadInt(handler, "ObjectiveAmount", out.objectiveAmount, error) ||
      !ReadInt(handler, "newGroupCount", out.newGroupCount, error))
    return error;
  // Checked before the lists below, which compare their colours with `itemTypes`.
  if (out.itemTypes < 3 || out.itemTypes > kMaxColours) return "handler: ItemTypes: a level plays 3 to 6 colours";
  if (handler.contains("Groups")) {
    const json& g = handler["Groups"];
    if (!g.is_array() || g.size() != 2 || !g[0].is_number_integer() || !g[1].is_number_integer())
      return "handler: Groups: expected two integers";
    out.groupsMin = g[0].get<std::int32_t>();
    out.groupsMax = g[1].get<std::int32_t>();
  }
  if (handler.contains("BusList")) {
    if (!handler["BusList"].is_array()) return "handler: BusList: expected an array of colours";
    for (const json& c : handler["BusList"]) {
      const auto colour = ColourNamed(c);
      // Colours count from 0: with ItemTypes 4 the values 0 to 3 pass, and Color5_Purple, value 4,
      // is refused.
      if (!colour || *colour >= out.itemTypes) return "handler: BusList: a colour outside the level's";
      out.busList.push_back(*colour);
    }
  }
  if (handler.contains("PreStacksList")) {
    if (!handler["PreStacksList"].is_array()) return "handler: PreStacksList: expected an array";
    for (const json& p : handler["PreStacksList"]) {
      // Keys left out of an entry keep the struct's defaults, colour 0 and count 0.
      LevelSpec::PreStack pre;
      if (!p.is_object()) return "handler: PreStacksList: expected objects";
      if (p.contains("ItemType")) {
        const auto colour = ColourNamed(p["ItemType"]);
        if (!colour || *colour >= out.itemTypes) return "handler: PreStacksList: a colour outside the level's";
        pre.colour = *colour;
      }
      if (!ReadInt(p, "Count", pre.count, error)) return error;
      out.preStacks.push_back(pre);
    }
  }
  return {};
}

std::string ReadRows(const json& rows, LevelSpec& out) {
  if (!rows.is_array() || rows.empty()) return "rows: expected an array of row strings";
  if (rows.size() > static_cast<std::size_t>(kMaxRows)) return "rows: more than 20 rows";
  // Rows are collected here first because `cells` starts with the last row string, which is known
  // only once all are read.
  std::vector<std::vector<LevelSpec::Cell>> read;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r].is_string()) return "rows: row " + std::to_string(r + 1) + ": expected a string";
    std::istringstream in(rows[r].get<std::string>());
    std::vector<LevelSpec::Cell> row;
    // Extraction with >> splits on any run of whitespace, so columns may be padded to line up in
    // the file.
    for (std::string token; in >> token;) {
      const auto cell = LevelSpec::Cell::FromToken(token);
      if (!cell)
        return "rows: row " + std::to_string(r + 1) + ", column " + std::to_string(row.size() + 1) +
               ": unknown token '" + token + "'";
      if (cell->preplaced != kNoColour && cell->preplaced >= out.itemTypes)
        return "rows: row " + std::to_string(r + 1) + ", column " + std::to_string(row.size() + 1) +
               ": a colour outside the level's";
      row.push_back(*cell);
    }
    // The first row sets the width for the rest; testing `read.empty()` first keeps `read[0]` from
    // being touched before that row is stored.
    if (row.empty() || row.size() > static_cast<std::size_t>(kMaxColumns) || (!read.empty() && row.size() != read[0].size()))
      return "rows: row " + std::to_string(r + 1) + ": 1 to 12 cells, as many as row 1";
    read.push_back(std::move(row));
  }
  out.height = static_cast<int>(read.size());
  out.width = static_cast<int>(read[0].size());
  out.cells.clear();
  // Flips the rows so that y = 0 is the front: with 3 rows, y = 0 copies `read[2]` and y = 2
  // copies `read[0]`.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.cells.push_back(read[static_cast<std::size_t>(out.height - 1 - y)][static_cast<std::size_t>(x)]);
  return {};
}

std::string ReadTutorial(const json& tutorial, LevelSpec& out) {
  if (!tutorial.is_object()) return "tutorial: expected an object";
  // Set before the steps are looked at, so a tutorial object without steps still counts as a
  // tutorial, with an empty step list.
  out.hasTutorial = true;
  if (!tutorial.contains("steps")) return {};
  if (!tutorial["steps"].is_array()) return "tutorial: steps: expected an array";
  for (const json& s : tutorial["steps"]) {
    LevelSpec::TutorialStep step;
    if (!s.is_object()) return "tutorial: steps: expected objects";
    if (s.contains("ColorRequired")) {
      if (!s["ColorRequired"].is_boolean()) return "tutorial: ColorRequired: expected true or false";
      step.colourRequired = s["ColorRequired"].get<bool>();
    }
    if (s.contains("Color")) {
      const auto colour = ColourNamed(s["Color"]);
      if (!colour || *colour >= out.itemTypes) return "tutorial: Color: a colour outside the level's";
      step.colour = *colour;
    }
    out.tutorial.push_back(step);
  }
  return {};
}

}  // namespace

// Fixed tokens are matched first, then a letter with an optional digit. A new Cell is a hole,
// which is why "." returns it untouched.
std::optional<LevelSpec::Cell> LevelSpec::Cell::FromToken(std::string_view token) {
  Cell cell;
  if (token == ".") return cell;
  if (token == "E" || token == "#") {
    cell.kind = token == "E" ? Kind::Exit : Kind::Blocked;
    return cell;
  }
  cell.kind = Kind::Stack;
  // Has to precede the switch, where "O" is an unknown letter and the second character of "FO"
  // would be read as a colour digit.
  if (token == "O" || token == "FO") {
    cell.empty = true;
    cell.front = token == "FO";
    return cell;
  }
  if (token.empty() || token.size() > 2) return std::nullopt;
  switch (token[0]) {
    case 'S': break;
    case 'F': cell.front = true; break;
    case '~': cell.offScreen = true; break;
    default: return std::nullopt;
  }
  if (token.size() == 2) {
    // Digits count from 1 and colours from 0: "S3" gives colour 2. "S0" and "S7" fall outside the
    // range and make the token unknown.
    const int digit = token[1] - '0';
    if (digit < 1 || digit > kMaxColours) return std::nullopt;
    cell.preplaced = static_cast<Colour>(digit - 1);
  }
  return cell;
}

std::string LevelSpec::Read(std::string_view jsonText, LevelSpec& out) {
  // The last argument turns parse exceptions off; bad text gives a discarded value instead, tested
  // below.
  const json data = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
  if (data.is_discarded()) {
    // FromJson isn't reached on this path, so the reset is done here to drop what the caller's
    // object held before.
    out = LevelSpec{};
    return "not valid JSON";
  }
  return FromJson(data, out);
}

std::string LevelSpec::FromJson(const json& data, LevelSpec& out) {
  out = LevelSpec{};
  if (!data.is_object()) return "not a JSON object";
  if (data.contains("name") && data["name"].is_string()) out.name = data["name"].get<std::string>();
  // A missing handler is read as an empty object, so the level keeps the defaults, such as 4
  // colours and 50 moves.
  if (std::string e = ReadHandler(data.contains("handler") ? data["handler"] : json::object(), out); !e.empty()) return e;
  if (!data.contains("rows")) return "rows: missing";
  if (std::string e = ReadRows(data["rows"], out); !e.empty()) return e;
  if (data.contains("tutorial"))
    if (std::string e = ReadTutorial(data["tutorial"], out); !e.empty()) return e;
  return {};
}

}  // namespace curbside::rules
