#include "board/LevelCell.h"

#include "rules/LevelSpec.h"

namespace curbside {

namespace {

LevelCell::Kind KindOf(rules::LevelSpec::Cell::Kind kind) {
  switch (kind) {
    case rules::LevelSpec::Cell::Kind::Stack: return LevelCell::Kind::Stack;
    case rules::LevelSpec::Cell::Kind::Exit: return LevelCell::Kind::Exit;
    case rules::LevelSpec::Cell::Kind::Blocked: return LevelCell::Kind::Blocked;
    case rules::LevelSpec::Cell::Kind::Hole: break;
  }
  return LevelCell::Kind::Hole;
}

}  // namespace

// The rules model reads the tokens; the loader takes its reading, so the two cannot differ.
std::optional<LevelCell> LevelCell::FromToken(std::string_view token) {
  const auto read = rules::LevelSpec::Cell::FromToken(token);
  if (!read) return std::nullopt;
  LevelCell cell;
  cell.kind = KindOf(read->kind);
  cell.front = read->front;
  cell.offScreen = read->offScreen;
  cell.empty = read->empty;
  if (read->preplaced != rules::kNoColour) cell.preplaced = static_cast<ItemTypesEnum>(read->preplaced);
  return cell;
}

}  // namespace curbside
