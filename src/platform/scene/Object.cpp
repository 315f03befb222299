#include "platform/scene/Object.h"

#include <cassert>

namespace curbside {

namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  auto& table = Table();
  if (!table.free.empty()) {
    slot_ = table.free.back();
    table.free.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(table.slots.size());
    table.slots.push_back({});
  }
  Slot& slot = table.slots[slot_];
  slot.object = this;
  generation_ = slot.generation;
}

Object::~Object() {
  auto& table = Table();
  Slot& slot = table.slots[slot_];
  assert(slot.object == this);
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;  // 0 stays the empty handle
  table.free.push_back(slot_);
}

Object* Object::Resolve(std::uint32_t index, std::uint32_t generation) {
  auto& table = Table();
  if (index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[index];
  return slot.generation == generation ? slot.object : nullptr;
}

}  // namespace curbside
