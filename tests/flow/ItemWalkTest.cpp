#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/PassengerFixture.h"
#include "platform/data/DataErrors.h"
#include "platform/data/TemplateParser.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"

namespace curbside {
namespace {

constexpr glm::vec3 kStack{0.0f, 0.0f, -2.0f};
constexpr glm::vec3 kStop{0.0f, 0.0f, 2.0f};
constexpr float kStandingHeight = 0.25f;
constexpr glm::vec3 kRing{3.0f, 0.0f, 3.0f};
constexpr glm::vec3 kNearRing{0.5f, 0.0f, 3.0f};  // half a second's walk from the ring's walls

// Passengers walking on a real navmesh: a 12 x 12 floor, the dispatched stack in front of the
// board (its obstacle off, as the dispatch leaves it), the bus stop point beyond the board.
class ItemWalkTest : public testing::PassengerFixture {
 protected:

  void SetUp() override {
    AddFloor({0, 0, 0}, {12, 0, 12});
    h.Frames(1);  // the floor is built
  }

  // Three passengers standing on the dispatched stack.
  std::vector<ItemComponent*> AddStackOfThree() {
    GameObject* stack = &AddStack(kStack, true, glm::vec3(1.0f), false)->gameObject();
    std::vector<ItemComponent*> items;
    for (glm::vec3 offset : {glm::vec3(-0.25f, 0, 0), glm::vec3(0.25f, 0, 0), glm::vec3(0, 0, 0.25f)})
      items.push_back(AddPassenger(kStack + offset + glm::vec3(0, kStandingHeight, 0), stack));
    return items;
  }

  // As the stack sends them: the stop's x and z at each passenger's own height.
  static void SendToStop(const std::vector<ItemComponent*>& items) {
    for (ItemComponent* item : items) {
      const float y = item->transform().Position().y;
      item->MoveToDestination({kStop.x, y, kStop.z}, true, nullptr);
    }
  }

  // A closed ring of obstacle walls around `centre`, leaving an island inside.
  void AddObstacleRing(glm::vec3 centre) {
    const float wall = 1.0f;  // centre to the middle of a wall
    AddStack(centre + glm::vec3(0, 0, wall), false, {2.4f, 1.0f, 0.4f});
    AddStack(centre + glm::vec3(0, 0, -wall), false, {2.4f, 1.0f, 0.4f});
    AddStack(centre + glm::vec3(wall, 0, 0), false, {0.4f, 1.0f, 2.4f});
    AddStack(centre + glm::vec3(-wall, 0, 0), false, {0.4f, 1.0f, 2.4f});
  }

  // Seconds the agent takes for the straight line from where the passenger stands to `to`.
  static double StraightWalkSeconds(const ItemComponent& item, glm::vec3 to) {
    const glm::vec3 here = item.transform().Position();
    return glm::distance(glm::vec2(here.x, here.z), glm::vec2(to.x, to.z)) / item.Agent()->Speed;
  }

  // Every passenger reported the empty stop, the sign of its arrival there.
  bool AllArrivedWithoutBus(const std::vector<ItemComponent*>& items) {
    for (ItemComponent* item : items) {
      const std::string& name = item->gameObject().Name();
      const auto& entries = h.log->Entries();
      if (std::none_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
            return e.text == "No current bus available! -> closest exit" && e.context == name;
          }))
        return false;
    }
    return true;
  }
};

TEST_F(ItemWalkTest, StackPassengersReachTheStopAndWithNoBusHeadForTheExit) {
  const glm::vec3 exit{5.0f, 0.0f, 2.0f};
  AddExit(exit);
  LevelHandler* lh = AddLevelHandler();
  h.Frames(2);
  std::vector<ItemComponent*> items = AddStackOfThree();
  SendToStop(items);

  // Well before the fail-safe: 4.8 world units at 3.5 units/s after the 0.1 s drop.
  const double took = RunUntil([&] { return AllArrivedWithoutBus(items); }, 2.0);
  ASSERT_GT(took, 0.0) << ::testing::PrintToString(h.log->Texts());
  EXPECT_EQ(h.log->Count("No current bus available! -> closest exit"), 3);
  EXPECT_FALSE(h.log->Contains("Fail safe"));

  std::vector<float> before;
  for (ItemComponent* item : items) {
    EXPECT_FALSE(item->IsInBus());
    EXPECT_FALSE(item->Moving);
    EXPECT_EQ(item->gameObject().Parent(), nullptr);
    before.push_back(glm::distance(item->transform().Position(), exit));
  }
  // On their way out, then back in the pool a second after they arrived.
  h.Seconds(0.4);
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_TRUE(items[i]->gameObject().ActiveSelf()) << i;
    EXPECT_LT(glm::distance(items[i]->transform().Position(), exit), before[i] - 0.5f) << i;
  }
  h.Seconds(0.65);
  for (ItemComponent* item : items) {
    EXPECT_FALSE(item->gameObject().ActiveSelf());
    EXPECT_NE(std::find(lh->CharacterPool.begin(), lh->CharacterPool.end(), &item->gameObject()),
              lh->CharacterPool.end());
  }
}

// A bus with three seats waits at the stop: the passengers that reach it are its passengers.
TEST_F(ItemWalkTest, PassengersReachingTheStopAreHandedToTheWaitingBus) {
  const nlohmann::json json = {
      {"name", "Bus"},
      {"components", {{{"type", "BusComponent"}, {"MinimumCapacity", 8}}}},
      {"children",
       {{{"name", "Seat1"}, {"position", {0.5, 0.5, 0}}, {"components", {{{"type", "BusSeatComponent"}}}}},
        {{"name", "Seat2"}, {"position", {0, 0.5, 0}}, {"components", {{{"type", "BusSeatComponent"}}}}},
        {{"name", "Seat3"}, {"position", {-0.5, 0.5, 0}}, {"components", {{{"type", "BusSeatComponent"}}}}}}},
  };
  ObjectTemplate parsed;
  DataErrors errors;
  ASSERT_TRUE(TemplateParser(h.E().Registry(), "bus.json").Parse(json, parsed, errors)) << errors.Joined();
  const ObjectTemplate& bus = h.E().Templates().Add("Bus", parsed);
  ResourceManager* resources = AddResources({ItemTypesEnum::Color2_Blue});
  resources->BusTemplate = TemplateRef{"Bus", &bus};
  AddLevelHandler()->ItemTypes = 1;
  GameObject* stopObject = scene.CreateGameObject("BusStop");
  stopObject->transform().SetPosition(kStop);
  auto* stop = stopObject->AddComponent<BusStopComponent>();
  h.Frames(3);  // the level is initialised and the first bus is at the stop
  BusComponent* current = stop->CurrentBus();
  ASSERT_NE(current, nullptr) << ::testing::PrintToString(h.log->Texts());

  std::vector<ItemComponent*> items = AddStackOfThree();
  SendToStop(items);
  const double took = RunUntil([&] {
    return std::all_of(items.begin(), items.end(), [](ItemComponent* i) { return i->IsInBus(); });
  }, 2.0);
  ASSERT_GT(took, 0.0) << ::testing::PrintToString(h.log->Texts());
  EXPECT_EQ(current->CurrentCharacters(), 3);
  EXPECT_FALSE(h.log->Contains("No current bus available! -> closest exit"));
  EXPECT_FALSE(h.log->Contains("Fail safe"));
  for (ItemComponent* item : items) {
    EXPECT_EQ(item->gameObject().Parent(), &current->gameObject());
    EXPECT_FALSE(item->Moving);
    EXPECT_FALSE(item->IsGoingToBus());
    EXPECT_FALSE(item->Agent()->Enabled());
  }

  // Seated passengers ignore any further walk.
  items[0]->MoveToDestination(kStack, false, nullptr);
  h.Frames(2);
  EXPECT_FALSE(items[0]->Moving);
  EXPECT_FALSE(items[0]->IsGoingToDock());
  EXPECT_TRUE(items[0]->IsInBus());
}

struct ObstacleCase {
  const char* name;
  bool obstacleOn;
  friend void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }
};

class ObstacleWalkTest : public ItemWalkTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleWalkTest, AStackObstacleBetweenStackAndStopIsWalkedAroundOnlyWhileOn) {
  // A stack cell right on the straight line from the dispatched stack to the stop.
  const glm::vec3 half{0.5f, 0.5f, 0.5f};
  AddStack({0, 0, 0}, false, half * 2.0f, GetParam().obstacleOn);
  std::vector<ItemComponent*> items = AddStackOfThree();
  SendToStop(items);

  bool entered = false;
  const double took = RunUntil([&] {
    for (ItemComponent* item : items) {
      const glm::vec3 p = item->transform().Position();
      if (std::abs(p.x) < half.x && std::abs(p.z) < half.z) entered = true;
    }
    return AllArrivedWithoutBus(items);
  }, 2.0);
  ASSERT_GT(took, 0.0) << ::testing::PrintToString(h.log->Texts());
  EXPECT_FALSE(h.log->Contains("Fail safe"));
  EXPECT_EQ(entered, !GetParam().obstacleOn);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObstacleWalkTest,
                         ::testing::Values(ObstacleCase{"SwitchedOn", true}, ObstacleCase{"SwitchedOff", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StuckCase {
  const char* name;
  glm::vec3 destination;
  bool ring;  // the destination is walled in
  friend void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }
};

class StuckWalkTest : public ItemWalkTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckWalkTest, AWalkThatCannotArriveIsEndedByTheFailSafe) {
  const StuckCase& c = GetParam();
  if (c.ring) AddObstacleRing(c.destination);
  h.Frames(1);
  GameObject* point = scene.CreateGameObject("DockPoint");
  point->transform().SetPosition(c.destination);
  ItemComponent* item = AddPassenger(kNearRing);
  item->MoveToDestination(c.destination, false, point);

  // The walk may take its straight length at the agent's speed, and two seconds more.
  const double budget = 2.0 + StraightWalkSeconds(*item, c.destination);

  // Stuck: standing still short of the target, the fail-safe not yet due.
  h.Seconds(budget - 0.6);
  const glm::vec3 early = item->transform().Position();
  h.Seconds(0.4);
  const glm::vec3 late = item->transform().Position();
  EXPECT_LT(glm::distance(early, late), 0.01f);
  EXPECT_GT(glm::distance(late, c.destination), 1.0f);
  EXPECT_TRUE(item->Moving);
  EXPECT_FALSE(h.log->Contains("Fail safe"));

  // Once the budget is spent, the straight 0.3 s move ends within the arrival distance.
  const double took = budget - 0.2 + RunUntil([&] { return !item->Moving; }, 1.0);
  EXPECT_EQ(h.log->Count("Fail safe"), 1);
  EXPECT_GE(took, budget);
  EXPECT_LE(took, budget + 0.4);
  EXPECT_TRUE(item->FailSafeFired());
  EXPECT_FALSE(item->Agent()->Enabled());
  EXPECT_FALSE(item->GetAnimator()->GetBool("Walk"));
  h.Seconds(0.4);
  EXPECT_EQ(item->transform().Position(), c.destination);
}

INSTANTIATE_TEST_SUITE_P(Cases, StuckWalkTest,
                         ::testing::Values(StuckCase{"InsideAnObstacleRing", kRing, true},
                                           StuckCase{"OffTheMesh", {9.0f, 0.0f, 0.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemWalkTest, TheFailSafeFiresOnEachStuckWalkOfAPassenger) {
  AddObstacleRing(kRing);
  h.Frames(1);
  ItemComponent* item = AddPassenger(kNearRing);

  item->MoveToDestination(kRing, false, nullptr);
  ASSERT_GT(RunUntil([&] { return !item->Moving; }, 4.0), 0.0);
  ASSERT_EQ(h.log->Count("Fail safe"), 1);

  // From inside the ring nothing is reachable: the second walk is stuck as well.
  item->MoveToDestination(kNearRing, false, nullptr);
  h.Frames(1);
  EXPECT_FALSE(item->FailSafeFired());  // re-armed by the new walk
  EXPECT_GT(RunUntil([&] { return !item->Moving; }, 4.0), 2.0);
  EXPECT_EQ(h.log->Count("Fail safe"), 2);
}

// From the back of a deep column the stop is more than two seconds' walk away: a walk that long
// arrives by walking, and the fail-safe stays for walks that get stuck.
TEST_F(ItemWalkTest, AWalkLongerThanTwoSecondsArrivesWithoutTheFailSafe) {
  const glm::vec3 from{-5.0f, 0.0f, -5.0f};
  const glm::vec3 to{5.0f, 0.0f, 5.0f};
  ItemComponent* item = AddPassenger(from);
  ASSERT_GT(StraightWalkSeconds(*item, to), 3.0);

  item->MoveToDestination(to, false, nullptr);
  const double took = RunUntil([&] { return !item->Moving; }, 8.0);

  EXPECT_GT(took, 3.0);
  EXPECT_FALSE(h.log->Contains("Fail safe"));
  EXPECT_FALSE(item->FailSafeFired());
  EXPECT_LT(glm::distance(item->transform().Position(), to), 0.3f);
}

}  // namespace
}  // namespace curbside
