/*
 * Plays a level by itself, one pointer tap at a time. BeforeFrame drives it: it lets go of a
 * pointer still held, watches for the level's end, presses the start button in the menu, and
 * otherwise waits for the board to settle. ChooseStack then copies the board into a view through
 * FillView and lets rules::BotChoice pick from it. Tap measures the choice, tells the listener and
 * presses, so the counters describe the board as it was before the press.
 */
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
#include "transport/DockItemComponent.h"

namespace curbside {

namespace {

// The quiet frames must come in a row: the count goes 1, 2, 3 and the tap falls on the third,
// while one unquiet frame starts it again.
constexpr int kQuietFramesBeforeTap = 3;

struct Group {
  ItemContainer* tap = nullptr;  // a pickable stack of the group
  ItemTypesEnum colour = ItemTypesEnum::None;
  int passengers = 0;
};

// Marks every member of a stack's connected group in `seen`, so a group with three pickable stacks
// is listed once, under the first. A stack whose lookup gives no cells is left out.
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

}  // namespace

// Compares with BotPolicyName's own strings, so both directions agree. The match is exact; other
// text gives nullopt.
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
    : engine_(engine), settings_(settings), random_(rules::BotChoice::BotSeed(settings.seed)), board_(engine) {}

ItemContainer* Bot::ChooseStack() {
  static thread_local rules::BotView view;  // large: kept off the stack
  std::vector<ItemContainer*> stacks;
  FillView(view, stacks);
  // The pick is an index into view.stacks, and that entry's id is in turn the index into `stacks`.
  // A negative pick means no stack.
  const int pick = rules::BotChoice::Choose(settings_.policy, settings_.mistakes, random_, view);
  return pick < 0 ? nullptr : stacks[static_cast<std::size_t>(view.stacks[static_cast<std::size_t>(pick)].id)];
}

void Bot::FillView(rules::BotView& view, std::vector<ItemContainer*>& stacks) const {
  // ChooseStack reuses one view between calls, so old entries must be cleared first.
  view = rules::BotView{};
  view.required = static_cast<rules::Colour>(RequiredColour(engine_));
  BusStopComponent* stop = BusStopComponent::Instance();
  if (BusComponent* bus = stop ? stop->CurrentBus() : nullptr) view.busColour = static_cast<rules::Colour>(bus->ItemType());
  if (DockComponent* dock = DockComponent::Instance()) {
    view.fillDocksFully = dock->FillDocksFully;
    const auto& slots = dock->GetDockItems();
    view.slotCount = static_cast<int>(std::min<std::size_t>(slots.size(), rules::kMaxDockSlots));
    for (int i = 0; i < view.slotCount; ++i) {
      const DockComponent::DockItem& slot = slots[static_cast<std::size_t>(i)];
      const DockItemComponent* layout = slot.DockItemComp.Get();
      view.slots[static_cast<std::size_t>(i)] = rules::DockSlotView{
          layout ? static_cast<rules::Colour>(layout->ItemType) : rules::Colour{255},
          static_cast<rules::Colour>(slot.ItemType), static_cast<std::int32_t>(slot.Characters.size()), slot.Capacity,
          slot.Free};
    }
  }
  LevelHandler* level = board_.Level();
  if (!level) return;
  stacks = board_.PickableStacks();
  // Cut before the loop below, which fills view.stacks by index; stacks beyond the cap are not
  // offered to the policy.
  stacks.resize(std::min<std::size_t>(stacks.size(), rules::kMaxCells));
  view.stackCount = static_cast<int>(stacks.size());
  // Each stack's group, counted once at its first stack in scene order.
  std::map<const ItemContainer*, int> groupOf;
  for (int i = 0; i < view.stackCount; ++i) {
    ItemContainer* stack = stacks[static_cast<std::size_t>(i)];
    rules::BotView::Stack& entry = view.stacks[static_cast<std::size_t>(i)];
    entry.id = i;
    entry.colour = static_cast<rules::Colour>(stack->GetItemType());
    // The group's first stack has already summed all of it, members that are not pickable
    // included. With stacks 0 and 2 connected, holding 4 and 6 passengers and no other members,
    // both entries get group 0 and 10 passengers.
    if (auto known = groupOf.find(stack); known != groupOf.end()) {
      entry.group = known->second;
      entry.groupPassengers = view.stacks[static_cast<std::size_t>(entry.group)].groupPassengers;
      continue;
    }
    entry.group = i;
    if (auto cells = level->Grid().GetConnectedItemsOfSameType(stack->GetGridPos())) {
      for (auto* cell : *cells) {
        const ItemContainer* member = cell->ItemContainer.Get();
        if (!member) continue;
        groupOf.emplace(member, i);
        entry.groupPassengers += static_cast<int>(member->Items.size());
      }
    }
  }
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
  // Without a screen point nothing is pressed, so nothing is counted either.
  if (!point) return;
  MeasureTap(stack);
  if (tapListener_) tapListener_(stack);
  pointer_.Press(engine_.input(), *point);
  ++taps_;
}

// With no bus of the colour, a tap is wasted when the group outnumbers its room. Take 10
// passengers, a slot of their colour with capacity 6 holding 2, and a free slot of 6: with
// FillDocksFully the room is 4 + 6 = 10 and the tap counts as useful; without it the room is 4 and
// the tap is wasted.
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
      // An overfull slot adds nothing, rather than taking room away from the others.
      if (slot.ItemType == colour || (slot.Free && dock->FillDocksFully)) room += std::max(0L, left);
    }
    if (!dock->GetDockForItemType(colour)) room = 0;
  }
  if (passengers > room) ++wastedTaps_;
}

bool Bot::BeforeFrame() {
  // Comes before every other check, so a press is released on the next call even when the level
  // has just ended.
  if (pointer_.ReleaseIfPressed(engine_.input())) return true;
  const double now = engine_.time().PreciseUnscaledTime();
  // endAt_ stays negative until the level ends. An end at 40.0 with 2 seconds to settle returns
  // true until 42.0, then false.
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
  // When there is no stack to tap the count is kept, so the next quiet frame tries again.
  if (ItemContainer* stack = ChooseStack()) {
    Tap(*stack);
    quietFrames_ = 0;
  }
  return true;
}

}  // namespace curbside
