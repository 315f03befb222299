/*
 * Checks a level file's limits against the model's fixed arrays, then derives the tables that play
 * reads: cell kinds, front cells, the stack orders and each column's share of the supply queue.
 * The output is reset first, so a rejected level leaves it empty with only the error set.
 */
#include "rules/RulesLevel.h"

namespace curbside::rules {

bool RulesLevel::From(const LevelSpec& spec, const RulesScene& scene, RulesLevel& out, std::string& error) {
  out = RulesLevel{};
  // The size limits are tested before the product, so width * height is only computed for small
  // positive values.
  if (spec.width < 1 || spec.height < 1 || spec.width > kMaxColumns || spec.height > kMaxRows ||
      spec.cells.size() != static_cast<std::size_t>(spec.width * spec.height)) {
    error = "a board of 1 x 1 to 12 x 20 cells";
    return false;
  }
  if (spec.itemTypes < 3 || spec.itemTypes > kMaxColours) {
    error = "ItemTypes: a level plays 3 to 6 colours";
    return false;
  }
  if (scene.dockSlots < 0 || scene.dockSlots > kMaxDockSlots || scene.busCapacity < 1) {
    error = "the scene: 0 to 8 dock slots and a bus of at least one seat";
    return false;
  }
  out.spec_ = spec;
  out.scene_ = scene;
  out.width_ = spec.width;
  out.height_ = spec.height;
  for (int y = 0; y < spec.height; ++y) {
    for (int x = 0; x < spec.width; ++x) {
      const LevelSpec::Cell& c = spec.At(x, y);
      const auto at = static_cast<std::size_t>(y * spec.width + x);
      switch (c.kind) {
        // An off-screen stack is supply, not board: it stays out of both stack orders but still
        // enters the set-up order and its column's queue.
        case LevelSpec::Cell::Kind::Stack: out.kind_[at] = c.offScreen ? CellKind::None : CellKind::Stack; break;
        case LevelSpec::Cell::Kind::Exit: out.kind_[at] = CellKind::Exit; break;
        case LevelSpec::Cell::Kind::Blocked: out.kind_[at] = CellKind::Blocked; break;
        case LevelSpec::Cell::Kind::Hole: out.kind_[at] = CellKind::None; break;
      }
      out.front_[at] = c.IsStack() && c.front && !c.offScreen;
      if (c.IsStack()) out.setup_.push_back({x, y, c.offScreen, c.empty, c.preplaced});
      if (out.kind_[at] == CellKind::Stack) out.byRow_.push_back(static_cast<CellIndex>(at));
    }
  }
  // Same stacks, columns first: a 2 x 2 board full of stacks gives 0, 2, 1, 3 here and 0, 1, 2, 3
  // by row.
  for (int x = 0; x < spec.width; ++x)
    for (int y = 0; y < spec.height; ++y)
      if (out.kind_[static_cast<std::size_t>(y * spec.width + x)] == CellKind::Stack)
        out.byColumn_.push_back(static_cast<CellIndex>(y * spec.width + x));
  int start = 0;
  for (int x = 0; x < spec.width; ++x) {
    int length = 0;
    for (int y = 0; y < spec.height; ++y)
      if (spec.At(x, y).IsStack() && spec.At(x, y).offScreen) ++length;
    // Queues lie end to end in one array: column lengths 2, 0, 3 give starts 0, 2, 2.
    out.queueStart_[static_cast<std::size_t>(x)] = start;
    out.queueLength_[static_cast<std::size_t>(x)] = length;
    start += length;
  }
  return true;
}

}  // namespace curbside::rules
