/*
 * Turns the JSON of one level into a name, handler settings, rows of cells and tutorial steps,
 * checking everything as it goes. Read loads the file and hands it to Parse, which resets the
 * result and runs ParseTop over the top-level keys. Problems are added to the caller's error list
 * and parsing carries on where it can, so one run may report many; the returned bool tells whether
 * all went well. The handler is parsed before rows and tutorial because it sets itemTypes_, which
 * their colours are checked against.
 */
#include "board/LevelFile.h"

#include <sstream>

#include "board/LevelHandler.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/JsonFile.h"

namespace curbside {

namespace {

using nlohmann::json;

// The table is filled on the first call and shared by later ones; it both decides which handler
// keys are known and reads their values.
const FieldTable<LevelHandler>& HandlerFields() {
  static const FieldTable<LevelHandler> table = [] {
    FieldTable<LevelHandler> t;
    LevelHandler::Describe(t);
    return t;
  }();
  return table;
}

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

// Any run of whitespace separates tokens, so "S3   E" gives two, and a blank row gives an empty
// list rather than one empty token.
std::vector<std::string> SplitTokens(const std::string& row) {
  std::istringstream in(row);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

bool LevelFile::Read(const std::filesystem::path& file, LevelFile& out, DataErrors& errors) {
  auto data = ReadJsonFile(file, errors);
  return data && Parse(*data, file.string(), out, errors);
}

bool LevelFile::Parse(const json& data, const std::string& file, LevelFile& out, DataErrors& errors) {
  // Clears whatever an earlier parse left in out. After a failure out still holds the parts that
  // were read, so callers must go by the returned bool.
  out = LevelFile{};
  out.file_ = file;
  return out.ParseTop(data, errors);
}

bool LevelFile::ParseTop(const json& data, DataErrors& errors) {
  if (!data.is_object()) {
    errors.Add(At("expected an object with \"name\" and \"rows\""));
    return false;
  }
  bool ok = true;
  for (const auto& [key, value] : data.items()) {
    if (!IsOneOf(key, {"name", "handler", "rows", "tutorial"})) {
      errors.Add(At("unknown key " + Quoted(key)));
      ok = false;
    }
  }
  // The parse call stands left of "&& ok" here and below, so it still runs after an earlier
  // failure and reports its own errors; swapping the operands would stop at the first one. The
  // contains checks are needed because operator[] on a const json object must not be given a
  // missing key.
  ok = ParseName(data.contains("name") ? &data["name"] : nullptr, errors) && ok;
  // The handler first: its ItemTypes decides which colours the rows and the tutorial may use.
  ok = ParseHandler(data.contains("handler") ? data["handler"] : json::object(), errors) && ok;
  if (!data.contains("rows")) {
    errors.Add(At("key 'rows': missing"));
    ok = false;
  } else {
    ok = ParseRows(data["rows"], errors) && ok;
  }
  if (data.contains("tutorial")) ok = ParseTutorial(data["tutorial"], errors) && ok;
  return ok;
}

bool LevelFile::ParseName(const json* name, DataErrors& errors) {
  if (!name || !name->is_string() || name->get<std::string>().empty() ||
      name->get<std::string>().find('/') != std::string::npos) {
    errors.Add(At("key 'name': expected a non-empty string without '/'"));
    return false;
  }
  // The limit counts bytes, not characters: a letter that takes two bytes in UTF-8 counts twice.
  const std::size_t length = name->get_ref<const std::string&>().size();
  if (length > kMaxNameBytes) {
    errors.Add(At("key 'name': " + std::to_string(length) + " bytes; a name has at most " +
                  std::to_string(kMaxNameBytes)));
    return false;
  }
  name_ = name->get<std::string>();
  return true;
}

bool LevelFile::ParseHandler(const json& handler, DataErrors& errors) {
  if (!handler.is_object()) {
    errors.Add(At("key 'handler': expected an object"));
    return false;
  }
  itemTypes_ = kMaxItemTypes;  // until ItemTypes reads well, no colour is flagged as outside it
  bool ok = true;
  // Unknown keys are reported here and kept out of known, so ReadAll is given only fields that the
  // table has.
  json known = json::object();
  for (const auto& [key, value] : handler.items()) {
    if (HandlerFields().Has(key)) {
      known[key] = value;
    } else {
      errors.Add(At("handler: unknown key " + Quoted(key)));
      ok = false;
    }
  }
  // Read into a scratch handler: the values are checked now, with this file's name, and the
  // defaults of whatever is left out come from the component itself.
  // A field that does not read keeps its default, so the others are still checked.
  LevelHandler scratch;
  FieldReader reader{DataLocation{At("handler"), "", "", ""}, &errors, nullptr, nullptr};
  ok = HandlerFields().ReadAll(scratch, known, reader) && ok;
  // Keeps the JSON as it was written, not the scratch values; it is stored even when a key or
  // field was refused above.
  handler_ = handler;
  // Leaving here keeps itemTypes_ at kMaxItemTypes, so the rows and tutorial are still parsed and
  // checked without a follow-up error for each colour that a bad count would rule out.
  if (scratch.ItemTypes < kMinItemTypes || scratch.ItemTypes > kMaxItemTypes) {
    errors.Add(At("handler, field 'ItemTypes': " + std::to_string(scratch.ItemTypes) + " colours; a level plays " +
                  std::to_string(kMinItemTypes) + " to " + std::to_string(kMaxItemTypes)));
    return false;  // no colour can be judged against it
  }
  itemTypes_ = scratch.ItemTypes;
  std::vector<ItemTypesEnum> preStacks;
  for (const auto& p : scratch.PreStacksList) preStacks.push_back(p.ItemType);
  return CheckHandlerColors(scratch.BusList, preStacks, errors) && ok;
}

bool LevelFile::CheckHandlerColors(const std::vector<ItemTypesEnum>& busList,
                                   const std::vector<ItemTypesEnum>& preStacks, DataErrors& errors) const {
  bool ok = true;
  // Reports each bad entry by its zero-based index, unlike rows and steps, which are numbered from
  // 1. With ItemTypes 3 the colours 0 to 2 are in play, so Color4_Red (value 3) as first entry is
  // reported at PreStacksList[0].ItemType.
  auto check = [&](const std::vector<ItemTypesEnum>& colors, const std::string& field, const std::string& suffix) {
    for (std::size_t i = 0; i < colors.size(); ++i) {
      if (InPlay(colors[i])) continue;
      errors.Add(At("handler, field '" + field + "[" + std::to_string(i) + "]" + suffix + "': " +
                    OutsideItemTypes(colors[i])));
      ok = false;
    }
  };
  check(busList, "BusList", "");
  check(preStacks, "PreStacksList", ".ItemType");
  return ok;
}

std::string LevelFile::OutsideItemTypes(ItemTypesEnum color) const {
  return "colour " + std::string(EnumName(color)) + " outside ItemTypes " + std::to_string(itemTypes_);
}

bool LevelFile::ParseRows(const json& rows, DataErrors& errors) {
  if (!rows.is_array() || rows.empty()) {
    errors.Add(At("key 'rows': expected an array of row strings, back row first"));
    return false;
  }
  // Before a single row is read: a huge board costs as much to read as to refuse.
  if (rows.size() > kMaxRows) {
    // Only the first row is split, to give the message a width; a first row that is not a string
    // counts as 0 columns, and the message then names the rows alone. The call returns false in
    // any case, since the row count is already over the limit.
    const std::size_t columns = rows.front().is_string() ? SplitTokens(rows.front().get<std::string>()).size() : 0;
    return CheckBoardSize(rows.size(), columns, errors);
  }
  bool ok = true;
  bool allStrings = true;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].is_string()) {
      errors.Add(At("row " + std::to_string(i + 1) + ": expected a string of cell tokens"));
      allStrings = false;
      continue;
    }
    ok = ParseRow(rows[i].get<std::string>(), static_cast<int>(i) + 1, errors) && ok;
  }
  if (!allStrings) return false;  // the rows' numbers and widths no longer line up
  // front() needs at least one entry: rows was not empty, and each string row pushed exactly one,
  // bad tokens included. For the same reason rows_[i] is still row i + 1 in the messages below.
  const std::size_t width = rows_.front().size();
  if (width == 0) {
    errors.Add(At("row 1: no cells"));
    return false;
  }
  for (std::size_t i = 1; i < rows_.size(); ++i) {
    if (rows_[i].size() == width) continue;
    errors.Add(At("row " + std::to_string(i + 1) + ": " + std::to_string(rows_[i].size()) + " cells, but row 1 has " +
                  std::to_string(width)));
    ok = false;
  }
  // The size is checked only when the rows are otherwise sound, so a board that is too wide and
  // also has an unknown token reports the token first and its width on a later run.
  return ok && CheckBoardSize(rows_.size(), width, errors);
}

bool LevelFile::CheckBoardSize(std::size_t rows, std::size_t columns, DataErrors& errors) const {
  if (rows <= kMaxRows && columns <= kMaxColumns) return true;
  const std::string size = columns == 0 ? std::to_string(rows) + " rows"
                                        : std::to_string(columns) + " x " + std::to_string(rows) + " cells";
  errors.Add(At("key 'rows': a board of " + size + "; the largest the game loads is " + std::to_string(kMaxColumns) +
                " x " + std::to_string(kMaxRows) + " (columns x rows, supply rows included)"));
  return false;
}

bool LevelFile::ParseRow(const std::string& row, int rowNumber, DataErrors& errors) {
  const std::string where = "row " + std::to_string(rowNumber);
  bool ok = true;
  std::vector<LevelCell> cells;
  const std::vector<std::string> tokens = SplitTokens(row);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string cellWhere = where + ", column " + std::to_string(i + 1);
    std::optional<LevelCell> cell = LevelCell::FromToken(tokens[i]);
    if (!cell) {
      errors.Add(At(cellWhere + ": unknown token " + Quoted(tokens[i])));
      ok = false;
      // Holds the token's place, so the row's width is still compared with the others.
      cells.push_back(*LevelCell::FromToken("."));
      continue;
    }
    // A colour out of play fails the row, but the cell is still added below so that the row keeps
    // its width.
    if (cell->preplaced && !InPlay(*cell->preplaced)) {
      errors.Add(At(cellWhere + ": " + OutsideItemTypes(*cell->preplaced)));
      ok = false;
    }
    cells.push_back(*cell);
  }
  rows_.push_back(std::move(cells));
  return ok;
}

bool LevelFile::ParseTutorial(const json& tutorial, DataErrors& errors) {
  if (!tutorial.is_object()) {
    errors.Add(At("key 'tutorial': expected an object with \"steps\""));
    return false;
  }
  bool ok = true;
  for (const auto& [key, value] : tutorial.items()) {
    if (key != "steps") {
      errors.Add(At("tutorial: unknown key " + Quoted(key)));
      ok = false;
    }
  }
  // A missing 'steps' counts as an empty list, so "tutorial": {} is accepted and gives a tutorial
  // without steps.
  const json steps = tutorial.contains("steps") ? tutorial["steps"] : json::array();
  if (!steps.is_array()) {
    errors.Add(At("tutorial: key 'steps': expected an array"));
    return false;
  }
  // Set before the steps are read, so it stays true even when one of them fails.
  hasTutorial_ = true;
  for (std::size_t i = 0; i < steps.size(); ++i) ok = ParseStep(steps[i], static_cast<int>(i) + 1, errors) && ok;
  return ok;
}

bool LevelFile::ParseStep(const json& step, int stepNumber, DataErrors& errors) {
  const std::string where = "tutorial step " + std::to_string(stepNumber);
  if (!step.is_object()) {
    errors.Add(At(where + ": expected an object"));
    return false;
  }
  TutorialStep out;
  bool ok = true;
  FieldReader reader{DataLocation{At(where), "", "", ""}, &errors, nullptr, nullptr};
  for (const auto& [key, value] : step.items()) {
    // Moves the reader's location to the current key, so an error raised while reading the value
    // names the right field. Keys left out keep the defaults of TutorialStep.
    reader.where.field = key;
    if (key == "hint") {
      ok = FieldCodec<std::string>::Read(value, out.hint, reader) && ok;
    } else if (key == "ColorRequired") {
      ok = FieldCodec<bool>::Read(value, out.colorRequired, reader) && ok;
    } else if (key == "Color") {
      if (!FieldCodec<ItemTypesEnum>::Read(value, out.color, reader)) {
        ok = false;
      } else if (!InPlay(out.color)) {
        reader.Error(OutsideItemTypes(out.color));
        ok = false;
      }
    } else {
      errors.Add(At(where + ": unknown key " + Quoted(key)));
      ok = false;
    }
  }
  // Without a colour the step would lock the board to the first colour for good.
  if (out.colorRequired && !step.contains("Color")) {
    errors.Add(At(where + ": 'ColorRequired' is true but no 'Color' names the colour"));
    ok = false;
  }
  // A step with errors is still added, while one that is not an object returned earlier and leaves
  // no entry; after a failure, positions in tutorial_ may therefore differ from the step numbers
  // in the messages.
  tutorial_.push_back(std::move(out));
  return ok;
}

}  // namespace curbside
