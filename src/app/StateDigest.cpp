/*
 * Reduces the state of play to one 64-bit hash, fed value by value and returned as text that
 * ReplayPlayer compares with a recording. The order of the values, including the order in which
 * the scene search returns objects, is part of the result. Adding, removing or reordering a value
 * here changes the digests, so existing recordings would no longer match. A missing level, bus or
 * dock adds nothing.
 */
#include "app/StateDigest.h"

#include <cstring>
#include <fmt/format.h>

#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "flow/ItemComponent.h"
#include "platform/engine/Engine.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"
#include "transport/DockComponent.h"

namespace curbside {

namespace {

// FNV-1a, 64 bits: small, stable across platforms, and good enough to tell plays apart.
class Fnv1a {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Unsigned overflow wraps modulo 2^64, as the hash needs.
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
  }
  void Add(std::int64_t value) { Add(&value, sizeof value); }
  // Hashes the bit pattern without rounding, so even 0.0 and -0.0 give different digests.
  void Add(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Add(static_cast<std::int64_t>(bits));
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

std::string StateDigest(Engine& engine, std::int64_t playFrame) {
  Fnv1a hash;
  hash.Add(playFrame);
  if (auto* level = engine.scenes().FindObjectOfType<LevelHandler>()) {
    hash.Add(std::int64_t{level->Moves});
    hash.Add(std::int64_t{level->ObjectiveCounter});
    // Packs both flags into one number: 0 for neither, 1 for failed, 2 for completed.
    hash.Add(std::int64_t{level->IsCompleted() * 2 + level->IsFailed()});
  }
  BusStopComponent* stop = BusStopComponent::Instance();
  if (BusComponent* bus = stop ? stop->CurrentBus() : nullptr) {
    hash.Add(static_cast<std::int64_t>(bus->ItemType()));
    hash.Add(std::int64_t{bus->CurrentCharacters()});
  }
  if (DockComponent* dock = DockComponent::Instance()) {
    for (const auto& slot : dock->GetDockItems()) {
      hash.Add(static_cast<std::int64_t>(slot.ItemType));
      hash.Add(static_cast<std::int64_t>(slot.Characters.size()));
      hash.Add(std::int64_t{slot.Free});
    }
  }
  for (const ItemContainer* stack : engine.scenes().FindObjectsOfType<ItemContainer>()) {
    const GridPosition cell = stack->GetGridPos();
    hash.Add(std::int64_t{cell.x});
    hash.Add(std::int64_t{cell.y});
    hash.Add(static_cast<std::int64_t>(stack->GetItemType()));
    hash.Add(static_cast<std::int64_t>(stack->Items.size()));
  }
  for (const ItemComponent* passenger : engine.scenes().FindObjectsOfType<ItemComponent>()) {
    const glm::vec3 p = passenger->gameObject().transform().Position();
    hash.Add(p.x);
    hash.Add(p.y);
    hash.Add(p.z);
  }
  // Padding keeps leading zeros, so a hash of 0x1f becomes "000000000000001f" and the length stays
  // fixed.
  return fmt::format("{:016x}", hash.Value());
}

}  // namespace curbside
