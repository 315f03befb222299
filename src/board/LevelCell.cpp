/*
 * Translates one token of a level row into a cell. Fixed matches the tokens that take no colour
 * digit, and whatever it does not know goes on to Filled, whose refusal is final.
 */
#include "board/LevelCell.h"

namespace curbside {

namespace {

std::optional<LevelCell> Fixed(std::string_view token) {
  LevelCell cell;
  if (token == ".") return cell;
  if (token == "E") {
    cell.kind = LevelCell::Kind::Exit;
    return cell;
  }
  if (token == "#") {
    cell.kind = LevelCell::Kind::Blocked;
    return cell;
  }
  // Unmatched tokens also pass this line, but the cell is dropped when nullopt is returned.
  cell.kind = LevelCell::Kind::Stack;
  if (token == "O" || token == "FO") {
    cell.empty = true;
    cell.front = token == "FO";
    return cell;
  }
  return std::nullopt;
}

// S, F or ~ with an optional colour digit.
std::optional<LevelCell> Filled(std::string_view token) {
  if (token.empty() || token.size() > 2) return std::nullopt;
  LevelCell cell;
  cell.kind = LevelCell::Kind::Stack;
  switch (token[0]) {
    case 'S': break;
    case 'F': cell.front = true; break;
    case '~': cell.offScreen = true; break;
    default: return std::nullopt;
  }
  if (token.size() == 2) {
    // F6 gives 6 and is stored as value 5, Color6_X. S0, S7 and characters that are not digits
    // fall outside 1..6 and are refused.
    const int digit = token[1] - '0';
    if (digit < 1 || digit > kColorCount) return std::nullopt;
    cell.preplaced = static_cast<ItemTypesEnum>(digit - 1);
  }
  return cell;
}

}  // namespace

std::optional<LevelCell> LevelCell::FromToken(std::string_view token) {
  if (auto cell = Fixed(token)) return cell;
  return Filled(token);
}

}  // namespace curbside
