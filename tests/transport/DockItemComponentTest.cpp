/*
 * Checks the lattice of standing points that DockItemComponent spreads over its collider: their
 * number, places and names, and how they are replaced. Slot spawns a component whose points exist
 * at once, without a frame; tests then regenerate them and read Points(), or use PointObjects to
 * see what really hangs below the slot. Tests about leftover points run a frame first, so that
 * pending removals are done.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fmt/format.h>

#include "board/LevelSceneFixture.h"
#include "transport/DockItemComponent.h"
#include "transport/DockPointComponent.h"

namespace curbside {
namespace {

using testing::LevelScene;

// The slot's collider: centre (10, 1, 20), size (3, 1, 7), so x spans 8.5..11.5, z 16.5..23.5
// and the first layer stands at y = 1.
const glm::vec3 kCentre{10.0f, 1.0f, 20.0f};
const glm::vec3 kSize{3.0f, 1.0f, 7.0f};
// Gives the lattice its lower edges, x = 8.5 and z = 16.5. Its y of 0.5 plays no part: layers
// start at the centre's height, 1.
const glm::vec3 kLow = kCentre - kSize * 0.5f;
const glm::vec3 kHigh = kCentre + kSize * 0.5f;

class DockItemComponentTest : public ::testing::Test {
 protected:
  DockItemComponent* Slot(nlohmann::json layout = nlohmann::json::object()) {
    return level.Spawn(LevelScene::SlotJson("Slot", kCentre, kSize, std::move(layout)))->GetComponent<DockItemComponent>();
  }
  // The live point objects below the slot, in hierarchy order.
  static std::vector<GameObject*> PointObjects(const DockItemComponent& slot) {
    // Read from the hierarchy rather than from Points(), so points the slot has let go of but that
    // still exist show up too.
    std::vector<GameObject*> out;
    for (DockPointComponent* p : slot.gameObject().GetComponentsInChildren<DockPointComponent>())
      out.push_back(&p->gameObject());
    return out;
  }

  LevelScene level;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Defaults (4, 8, 3): 96 points, four columns spanning x, eight rows spanning z, three layers
// 0.8 apart, filled layer by layer, front row first, left to right.
TEST_F(DockItemComponentTest, TheDefaultLatticeFillsThreeLayersFrontRowFirstOverTheColliderBounds) {
  DockItemComponent* slot = Slot();

  ASSERT_EQ(slot->GetCapacity(), 96);
  // Four columns have three gaps and eight rows have seven, so both steps come to 1 here.
  const float stepX = (kHigh.x - kLow.x) / 3.0f;
  const float stepZ = (kHigh.z - kLow.z) / 7.0f;
  for (int n = 0; n < 96; ++n) {
    // Undoes the fill order: a layer has 4 * 8 = 32 points and a row has 4. Point 37 is in layer
    // 1, row 1, column 1, so it is named Object_1_1_1 and stands at (9.5, 1.8, 17.5).
    const int layer = n / 32;
    const int row = (n % 32) / 4;
    const int column = n % 4;
    const GameObject* point = slot->Points()[static_cast<std::size_t>(n)].Get();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->Name(), fmt::format("Object_{}_{}_{}", column, row, layer)) << "point " << n;
    EXPECT_EQ(point->Parent(), &slot->gameObject());
    EXPECT_NE(point->GetComponent<DockPointComponent>(), nullptr);
    ExpectNear(point->transform().Position(),
               {kLow.x + stepX * column, kCentre.y + 0.8f * layer, kLow.z + stepZ * row}, point->Name());
  }
  ExpectNear(slot->Points().back()->transform().Position(), {kHigh.x, kCentre.y + 1.6f, kHigh.z}, "the far corner");
}

TEST_F(DockItemComponentTest, DynamicLatticeIsOneLayerSizedByThePassengerCount) {
  struct Case {
    int count;
    int columns;
    int rows;
  };
  // Pairs such as 9 and 10, 19 and 20 or 39 and 40 sit on both sides of a step in size. The ends
  // are clamped: -4 still gets 3 x 4, and 500 gets 9 x 10, so the 90 points can be fewer than the
  // passengers.
  const Case cases[] = {{-4, 3, 4}, {8, 3, 4},  {9, 3, 4},  {10, 4, 5}, {19, 4, 5}, {20, 5, 6},  {30, 6, 7},
                        {39, 6, 7}, {40, 7, 8}, {50, 7, 9}, {59, 7, 9}, {60, 8, 9}, {69, 8, 9},  {70, 9, 10},
                        {500, 9, 10}};
  DockItemComponent* slot = Slot();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "count " << c.count);
    slot->GeneratePointsDynamic(c.count);
    ASSERT_EQ(slot->GetCapacity(), c.columns * c.rows);
    for (const auto& point : slot->Points()) EXPECT_FLOAT_EQ(point->transform().Position().y, kCentre.y);
    ExpectNear(slot->Points().front()->transform().Position(), {kLow.x, kCentre.y, kLow.z}, "first point");
    ExpectNear(slot->Points().back()->transform().Position(), {kHigh.x, kCentre.y, kHigh.z}, "last point");
    EXPECT_EQ(slot->Points().back()->Name(), fmt::format("Object_{}_{}_0", c.columns - 1, c.rows - 1));
  }
}

TEST_F(DockItemComponentTest, DynamicLatticeIsLeftAloneWhenDynamicPointsAreOff) {
  DockItemComponent* slot = Slot({{"UseDynamicPoints", false}});
  Ref<GameObject> first = slot->Points().front();

  slot->GeneratePointsDynamic(8);

  EXPECT_EQ(slot->GetCapacity(), 96);
  // Destruction takes effect during a frame, so without this one the Ref check would pass even if
  // the points had been given up.
  level.harness.Frames(1);
  EXPECT_TRUE(first) << "the old points are not destroyed";
}

TEST_F(DockItemComponentTest, GetPositionClampsPastTheEndAndNegativeIndicesToTheLastPoint) {
  DockItemComponent* slot = Slot();
  GameObject* last = slot->Points().back().Get();
  struct Case {
    int index;
    GameObject* expected;
    bool full;
  };
  // Being full means index >= capacity and is separate from the clamp: 95 and 96 give the same
  // point but only 96 is full, while -1 gives the last point and is not full.
  const Case cases[] = {{0, slot->Points().front().Get(), false},
                        {95, last, false},
                        {96, last, true},
                        {1000, last, true},
                        {-1, last, false},
                        {INT_MIN, last, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(slot->GetPosition(c.index), c.expected) << "index " << c.index;
    EXPECT_EQ(slot->IsFull(c.index), c.full) << "index " << c.index;
  }
}

TEST_F(DockItemComponentTest, RegeneratingTwiceLeavesOnlyTheSecondGenerationUnderTheSlot) {
  DockItemComponent* slot = Slot();
  // A child that is not a point; regeneration must pass it by.
  GameObject* sign = level.scene.CreateGameObject("Sign", &slot->gameObject());
  Ref<GameObject> keep = sign;
  level.harness.Frames(1);

  slot->GeneratePointsDynamic(8);
  slot->GeneratePointsDynamic(30);  // in the same frame as the first
  level.harness.Frames(1);

  std::vector<GameObject*> points = PointObjects(*slot);
  // A count of 30 gives 6 x 7 = 42 points. Had the 12 of the first call survived, there would be
  // 54.
  ASSERT_EQ(points.size(), 42u);
  ASSERT_EQ(slot->GetCapacity(), 42);
  for (const auto& point : slot->Points()) {
    ASSERT_TRUE(point);
    EXPECT_NE(std::find(points.begin(), points.end(), point.Get()), points.end());
  }
  EXPECT_TRUE(keep) << "other children of the slot stay";

  slot->GeneratePointsDynamic(10);  // and once more on a later frame
  level.harness.Frames(1);
  EXPECT_EQ(PointObjects(*slot).size(), 20u);
}

// A single column or row has no spacing to divide by: it stands on the collider's lower bound.
TEST_F(DockItemComponentTest, ASingleColumnOrRowStandsOnTheLowerBound) {
  struct Case {
    glm::ivec3 counts;
    std::vector<glm::vec3> expected;
  };
  // Three rows over a depth of 7 are 3.5 apart: 16.5, 20 and 23.5.
  const float midZ = (kLow.z + kHigh.z) * 0.5f;
  const Case cases[] = {
      {{1, 3, 1}, {{kLow.x, kCentre.y, kLow.z}, {kLow.x, kCentre.y, midZ}, {kLow.x, kCentre.y, kHigh.z}}},
      {{2, 1, 1}, {{kLow.x, kCentre.y, kLow.z}, {kHigh.x, kCentre.y, kLow.z}}},
      {{1, 1, 2}, {{kLow.x, kCentre.y, kLow.z}, {kLow.x, kCentre.y + 0.8f, kLow.z}}},
  };
  DockItemComponent* slot = Slot();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "counts " << c.counts.x << ", " << c.counts.y << ", " << c.counts.z);
    slot->GeneratePoints(c.counts);
    ASSERT_EQ(slot->Points().size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      ExpectNear(slot->Points()[i]->transform().Position(), c.expected[i], slot->Points()[i]->Name());
  }
  // A count of 1 is a valid layout and must not be reported the way a count of 0 is.
  EXPECT_EQ(level.Errors(), "");
}

TEST_F(DockItemComponentTest, AnUnusableLayoutLogsWhatIsWrongAndHasNoPoints) {
  struct Case {
    nlohmann::json layout;
    std::string error;
  };
  const Case cases[] = {
      {{{"BoundsCollider", nullptr}},
       "DockItemComponent.BoundsCollider of 'Slot' is not set: the slot has no standing points"},
      {{{"PointCounts", {0, 8, 3}}},
       "DockItemComponent.PointCounts (0, 8, 3) of 'Slot' needs at least 1 on each axis: the slot has no standing "
       "points"},
  };
  for (const Case& c : cases) {
    DockItemComponent* slot = Slot(c.layout);
    EXPECT_TRUE(level.harness.log->Contains(LogLevel::Error, c.error)) << level.Errors();
    // Without points there is no last one to clamp to, so GetPosition returns null and callers
    // must allow for it. IsFull(0) is true because 0 already reaches the capacity of 0.
    EXPECT_EQ(slot->GetCapacity(), 0);
    EXPECT_EQ(slot->GetPosition(0), nullptr);
    EXPECT_TRUE(slot->IsFull(0));
  }
}

}  // namespace
}  // namespace curbside
