#include "app/Bot.h"

#include <algorithm>
#include <map>

#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "flow/TutorialHandler.h"
#include "framework/GameManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"
#include "transport/DockComponent.h"

namespace curbside {

namespace {

constexpr int kQuietFramesBeforeTap = 3;

struct Group {
  ItemContainer* tap = nullptr;  // a pickable stack of the group
  ItemTypesEnum colour = ItemTypesEnum::None;
  int passengers = 0;
};

std::vector<Group> PickableGroups(LevelHandler& level, const std::vector<ItemContainer*>& pickable) {
  std::vector<Group> groups;
  std::vector<const ItemContainer*> seen;
  for (ItemContainer* stack : pickable) {
    if (std::find(seen.begin(), seen.end(), stack) != seen.end()) continue;
    Group group{stack, stack->GetItemType(), 0};
    auto cells = level.Grid().GetConnectedItemsOfSameType(stack->GetGridPos());
    if (!cells) continue;
    for (auto* cell : *cells) {
      ItemContainer* member = cell->ItemContainer.Get();
      if (!member) continue;
      seen.push_back(member);
      group.passengers += static_cast<int>(member->Items.size());
    }
    groups.push_back(group);
  }
  return groups;
}

// The colour the tutorial insists on now, or None; it refuses taps on other colours.
ItemTypesEnum RequiredColour(Engine& engine) {
  auto* tutorial = engine.scenes().FindObjectOfType<TutorialHandler>();
  return tutorial ? tutorial->GetRequiredColor() : ItemTypesEnum::None;
}

// A generator of the bot's own, apart from the game's shared one even for the same seed.
std::int32_t BotStream(std::int32_t seed) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) * 2654435761u ^ 0x5bd1e995u);
}

}  // namespace

std::optional<BotPolicy> BotPolicyFromName(const std::string& name) {
  for (BotPolicy policy : {BotPolicy::Greedy, BotPolicy::Random, BotPolicy::Novice})
    if (name == BotPolicyName(policy)) return policy;
  return std::nullopt;
}

const char* BotPolicyName(BotPolicy policy) {
  switch (policy) {
    case BotPolicy::Greedy:
      return "greedy";
    case BotPolicy::Random:
      return "random";
    case BotPolicy::Novice:
      return "novice";
  }
  return "greedy";
}

Bot::Bot(Engine& engine, const BotSettings& settings)
    : engine_(engine), settings_(settings), random_(BotStream(settings.seed)), board_(engine) {}

ItemContainer* Bot::ChooseStack() {
  switch (settings_.policy) {
    case BotPolicy::Greedy:
      return ChooseGreedy();
    case BotPolicy::Random:
      return ChooseAtRandom();
    case BotPolicy::Novice:
      return random_.Value() < settings_.mistakes ? ChooseAtRandom() : ChooseGreedy();
  }
  return ChooseGreedy();
}

ItemContainer* Bot::ChooseAtRandom() {
  std::vector<ItemContainer*> stacks = board_.PickableStacks();
  const ItemTypesEnum required = RequiredColour(engine_);
  if (required != ItemTypesEnum::None)
    std::erase_if(stacks, [&](const ItemContainer* s) { return s->GetItemType() != required; });
  if (stacks.empty()) return nullptr;
  return stacks[static_cast<std::size_t>(random_.Range(0, static_cast<std::int32_t>(stacks.size())))];
}

ItemContainer* Bot::ChooseGreedy() const {
  LevelHandler* level = board_.Level();
  if (!level) return nullptr;
  std::vector<Group> groups = PickableGroups(*level, board_.PickableStacks());
  const ItemTypesEnum required = RequiredColour(engine_);
  if (required != ItemTypesEnum::None)
    std::erase_if(groups, [&](const Group& g) { return g.colour != required; });
  if (groups.empty()) return nullptr;

  // 1. The waiting bus's colour, largest group first.
  BusStopComponent* stop = BusStopComponent::Instance();
  if (BusComponent* bus = stop ? stop->CurrentBus() : nullptr) {
    const Group* best = nullptr;
    for (const Group& g : groups)
      if (g.colour == bus->ItemType() && (!best || g.passengers > best->passengers)) best = &g;
    if (best) return best->tap;
  }

  // 2. and 3. The group that suits its dock slot best.
  DockComponent* dock = DockComponent::Instance();
  const Group* best = nullptr;
  long bestScore = 0;
  for (const Group& g : groups) {
    DockComponent::DockItem* slot = dock ? dock->GetDockForItemType(g.colour) : nullptr;
    long score;
    if (!slot) {
      score = -1000000L - g.passengers;  // wastes a move: smallest first
    } else {
      const long room = slot->Capacity - static_cast<long>(slot->Characters.size());
      const long overflow = g.passengers - room;
      if (overflow <= 0) {
        score = (slot->ItemType == g.colour ? 100000L : 50000L) + g.passengers;
      } else {
        score = -overflow;
      }
    }
    if (!best || score > bestScore) {
      best = &g;
      bestScore = score;
    }
  }
  return best ? best->tap : nullptr;
}

LevelHandler* Bot::EndedLevel() const { return endedLevel_.Get(); }

bool Bot::TapStart() {
  // As a player: on the PLAY button, once it is up and takes presses.
  Button* start = engine_.eventSystem().FindButton("start");
  RectTransform* rect = start ? start->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!rect || !start->IsPressable()) return false;
  pointer_.Press(engine_.input(), rect->ScreenRect().Center());
  return true;
}

void Bot::Tap(const ItemContainer& stack) {
  auto point = board_.ScreenPointOf(stack);
  if (!point) return;
  MeasureTap(stack);
  pointer_.Press(engine_.input(), *point);
  ++taps_;
}

void Bot::MeasureTap(const ItemContainer& stack) {
  LevelHandler* level = board_.Level();
  if (!level) return;
  std::vector<Group> groups = PickableGroups(*level, board_.PickableStacks());
  const ItemTypesEnum required = RequiredColour(engine_);
  if (required != ItemTypesEnum::None)
    std::erase_if(groups, [&](const Group& g) { return g.colour != required; });
  choicesSummed_ += static_cast<long>(groups.size());

  const ItemTypesEnum colour = stack.GetItemType();
  BusStopComponent* stop = BusStopComponent::Instance();
  BusComponent* bus = stop ? stop->CurrentBus() : nullptr;
  if (bus && bus->ItemType() == colour) return;
  long passengers = 0;
  if (auto cells = level->Grid().GetConnectedItemsOfSameType(stack.GetGridPos()))
    for (auto* cell : *cells)
      if (ItemContainer* member = cell->ItemContainer.Get()) passengers += static_cast<long>(member->Items.size());
  // The room the group can take: its colour's slots, and free slots too when the dock fills
  // slot after slot.
  long room = 0;
  if (DockComponent* dock = DockComponent::Instance()) {
    for (const DockComponent::DockItem& slot : dock->GetDockItems()) {
      const long left = slot.Capacity - static_cast<long>(slot.Characters.size());
      if (slot.ItemType == colour || (slot.Free && dock->FillDocksFully)) room += std::max(0L, left);
    }
    if (!dock->GetDockForItemType(colour)) room = 0;
  }
  if (passengers > room) ++wastedTaps_;
}

bool Bot::BeforeFrame() {
  if (pointer_.ReleaseIfPressed(engine_.input())) return true;
  const double now = engine_.time().PreciseUnscaledTime();
  if (endAt_ >= 0.0) return now < endAt_;
  if (LevelHandler* level = board_.Level(); level && board_.LevelOver()) {
    outcome_ = level->IsCompleted() ? "Completed" : "Failed";
    endedLevel_ = level;
    Debug::Log("Bot: level " + *outcome_ + " after " + std::to_string(taps_) + " taps");
    endAt_ = now + settings_.settleSeconds;
    return true;
  }
  GameManager* manager = board_.Manager();
  if (manager && manager->GetState() == GameStateEnum::Menu && TapStart()) return true;
  quietFrames_ = board_.IsQuiet() ? quietFrames_ + 1 : 0;
  if (quietFrames_ < kQuietFramesBeforeTap) return true;
  if (ItemContainer* stack = ChooseStack()) {
    Tap(*stack);
    quietFrames_ = 0;
  }
  return true;
}

}  // namespace curbside
