/*
 * Condenses a play into a few comparable parts, stores them as JSON and names the parts in which
 * two plays disagree. Of reads the present scene: counters, outcome and bus stay readable, while
 * board, dock and passengers are each reduced to a hash text. Json and FromJson carry a summary to
 * and from a recording, and Differences sets the present one against it. A hash can show that a
 * part changed but not how.
 */
#include "app/StateSummary.h"

#include <cstring>
#include <fmt/format.h>

#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "flow/ItemComponent.h"
#include "platform/data/EnumNames.h"
#include "platform/engine/Engine.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"
#include "transport/DockComponent.h"

namespace curbside {

namespace {

// FNV-1a over 64-bit words, shown as 8 hex digits: enough to tell two boards apart.
class PartHash {
 public:
  // Mixes the value in byte by byte, xor before multiply, so the order of Add calls matters. Bytes
  // are taken as they lie in memory, so the text also depends on the machine's byte order.
  void Add(std::int64_t value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof value; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
  }
  // Hashes the bit pattern, not the numeric value: the smallest rounding difference changes the
  // result, and 0.0 and -0.0 count as different.
  void Add(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Add(static_cast<std::int64_t>(bits));
  }
  // Folds the upper 32 bits into the lower ones before cutting, so both halves of the hash affect
  // the 8 digits.
  std::string Text() const { return fmt::format("{:08x}", static_cast<std::uint32_t>(hash_ ^ (hash_ >> 32))); }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

StateSummary StateSummary::Of(Engine& engine) {
  StateSummary s;
  // Stays in place when there is no level, with both counters at 0.
  s.outcome = "Unfinished";
  if (auto* level = engine.scenes().FindObjectOfType<LevelHandler>()) {
    s.moves = level->Moves;
    s.counter = level->ObjectiveCounter;
    if (level->IsCompleted()) s.outcome = "Completed";
    if (level->IsFailed()) s.outcome = "Failed";
  }
  BusStopComponent* stop = BusStopComponent::Instance();
  BusComponent* bus = stop ? stop->CurrentBus() : nullptr;
  s.bus = bus ? fmt::format("{} {}", EnumName(bus->ItemType()), bus->CurrentCharacters()) : "none";
  PartHash board;
  // Stacks are hashed in the order the scene returns them, so the same stacks in another order
  // give another text.
  for (const ItemContainer* stack : engine.scenes().FindObjectsOfType<ItemContainer>()) {
    const GridPosition cell = stack->GetGridPos();
    // The explicit type picks the overload: a plain int would convert equally well to std::int64_t
    // and to float, and the call would be ambiguous.
    board.Add(std::int64_t{cell.x});
    board.Add(std::int64_t{cell.y});
    board.Add(static_cast<std::int64_t>(stack->GetItemType()));
    board.Add(static_cast<std::int64_t>(stack->Items.size()));
  }
  s.board = board.Text();
  PartHash dock;
  // Without a dock nothing is added, so the text equals that of a dock with no slots.
  if (DockComponent* d = DockComponent::Instance())
    for (const auto& slot : d->GetDockItems()) {
      dock.Add(static_cast<std::int64_t>(slot.ItemType));
      dock.Add(static_cast<std::int64_t>(slot.Characters.size()));
      dock.Add(std::int64_t{slot.Free});
    }
  s.dock = dock.Text();
  PartHash walkers;
  for (const ItemComponent* passenger : engine.scenes().FindObjectsOfType<ItemComponent>()) {
    const glm::vec3 p = passenger->gameObject().transform().Position();
    walkers.Add(p.x);
    walkers.Add(p.y);
    walkers.Add(p.z);
  }
  s.walkers = walkers.Text();
  return s;
}

// These keys must stay the same as those in FromJson, which rejects a summary lacking any of them.
nlohmann::ordered_json StateSummary::Json() const {
  return {{"moves", moves}, {"counter", counter}, {"outcome", outcome}, {"bus", bus},
          {"board", board}, {"dock", dock},       {"walkers", walkers}};
}

std::optional<StateSummary> StateSummary::FromJson(const nlohmann::json& json) {
  // at() throws on a missing key or a non-object, and get() on a wrong type. Both errors derive
  // from the caught class, so a malformed summary becomes nullopt; extra keys are ignored.
  try {
    StateSummary s;
    s.moves = json.at("moves").get<std::int64_t>();
    s.counter = json.at("counter").get<std::int64_t>();
    s.outcome = json.at("outcome").get<std::string>();
    s.bus = json.at("bus").get<std::string>();
    s.board = json.at("board").get<std::string>();
    s.dock = json.at("dock").get<std::string>();
    s.walkers = json.at("walkers").get<std::string>();
    return s;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

// Called on the present summary with the recorded one as argument; swapping them would swap the
// numbers in the text. With 11 moves now and 12 recorded it gives "moves 11 (recorded 12)".
std::vector<std::string> StateSummary::Differences(const StateSummary& recorded) const {
  std::vector<std::string> out;
  if (moves != recorded.moves) out.push_back(fmt::format("moves {} (recorded {})", moves, recorded.moves));
  if (counter != recorded.counter)
    out.push_back(fmt::format("objective counter {} (recorded {})", counter, recorded.counter));
  if (outcome != recorded.outcome) out.push_back(fmt::format("outcome {} (recorded {})", outcome, recorded.outcome));
  if (bus != recorded.bus) out.push_back(fmt::format("bus {} (recorded {})", bus, recorded.bus));
  // From here on only the part is named, since two hash texts side by side would tell a reader
  // nothing.
  if (board != recorded.board) out.push_back("the board");
  if (dock != recorded.dock) out.push_back("the dock");
  if (walkers != recorded.walkers) out.push_back("where passengers stand");
  return out;
}

}  // namespace curbside
