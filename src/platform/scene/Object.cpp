/*
 * Gives each Object a table slot for its lifetime; a freed slot is the first to be reused.
 */
#include "platform/scene/Object.h"

#include <cassert>

namespace curbside {

Object::Object() {
  auto& table = table_;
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
  auto& table = table_;
  Slot& slot = table.slots[slot_];
  assert(slot.object == this);
  slot.object = nullptr;
  // Raised before reuse, so handle (5, 1) stops matching once slot 5 is at 2.
  if (++slot.generation == 0) slot.generation = 1;  // 0 stays the empty handle
  table.free.push_back(slot_);
}

}  // namespace curbside
