/*
 * Checks how PhysicsWorld casts rays at boxes and guards its collider ids, with positions simple
 * enough to work out each hit by hand. The fixture puts two boxes on one ray and keeps their ids;
 * its tests disable, relayer or remove a box, or shoot from inside one, and cast again to see
 * which box answers. The remaining tests each make their own world for null ids, layer limits,
 * transforms, bounds and ties. A cast returns an optional, so a miss is an empty value and not a
 * special distance.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/physics/VecNear.h"

namespace curbside {
namespace {

using test::VecNear;

// Infinity sets no limit on reach, so a miss with it comes from layers, enabled state or geometry.
constexpr float kAnyDistance = std::numeric_limits<float>::infinity();
constexpr int kItemLayer = 6;
constexpr int kOtherLayer = 9;
// The first argument is w, which makes this the identity rotation.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// Two unit cubes on the +z axis, the near one at z = 2 (face at 1.5), the far one at z = 5
// (face at 4.5); the ray starts at the origin looking along +z. The far box is added first, so
// winning by insertion order would pick the wrong one.
class TwoBoxesOnARay : public testing::Test {
 protected:
  void SetUp() override { Build(); }

  // Assigning a fresh world drops the boxes together with changes made to them. Both ids must be
  // taken again, since the old ones were handed out by the world just replaced.
  void Build() {
    world = PhysicsWorld();
    far = world.AddBox({0, 0, 5}, glm::vec3(0.5f), kNoRotation, kItemLayer, kFarData);
    near = world.AddBox({0, 0, 2}, glm::vec3(0.5f), kNoRotation, kItemLayer, kNearData);
  }

  // The default mask holds kItemLayer alone, so a box moved to kOtherLayer is missed unless the
  // caller passes another mask.
  std::optional<RaycastHit> Cast(float maxDistance = kAnyDistance,
                                 std::uint32_t mask = PhysicsWorld::LayerBit(kItemLayer)) const {
    return world.Raycast(ray, maxDistance, mask);
  }

  static constexpr std::uint64_t kNearData = 11;
  static constexpr std::uint64_t kFarData = 22;
  PhysicsWorld world;
  ColliderId near, far;
  // The direction has length one and starts at the origin, so a hit distance equals the z of the
  // face: 2 - 0.5 = 1.5 for the near box.
  Ray ray{glm::vec3(0.0f), glm::vec3(0, 0, 1)};
};

TEST_F(TwoBoxesOnARay, NearestBoxIsReturnedWithItsEntryPoint) {
  std::optional<RaycastHit> hit = Cast();

  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, near);
  EXPECT_EQ(hit->userData, kNearData);
  EXPECT_FLOAT_EQ(hit->distance, 1.5f);
  EXPECT_TRUE(VecNear(hit->point, glm::vec3(0, 0, 1.5f), 1e-6f));
  // The ray enters through the face turned towards it, so the outward normal is the reverse of the
  // ray direction.
  EXPECT_TRUE(VecNear(hit->normal, glm::vec3(0, 0, -1), 1e-6f));
}

struct FilterCase {
  std::string name;
  // Gets the ids as arguments because the table is filled before the loop rebuilds the boxes.
  std::function<void(PhysicsWorld&, ColliderId near, ColliderId far)> change;
  float maxDistance;
  std::uint32_t mask;
  std::optional<std::uint64_t> expected;  // user data of the box hit; empty: no hit
};

TEST_F(TwoBoxesOnARay, OnlyEnabledBoxesOnMaskedLayersWithinReachAreHit) {
  const std::uint32_t item = PhysicsWorld::LayerBit(kItemLayer);
  auto none = [](PhysicsWorld&, ColliderId, ColliderId) {};
  // The reach cases turn on the face, not the centre: 3.0 stops short of the far face at 4.5, and
  // 1.4 just short of the near face at 1.5.
  std::vector<FilterCase> cases = {
      {"disabled near box is passed through",
       [](PhysicsWorld& w, ColliderId n, ColliderId) { w.SetEnabled(n, false); }, kAnyDistance, item, kFarData},
      {"re-enabled near box is hit again",
       [](PhysicsWorld& w, ColliderId n, ColliderId) { w.SetEnabled(n, false); w.SetEnabled(n, true); },
       kAnyDistance, item, kNearData},
      {"both disabled: nothing", [](PhysicsWorld& w, ColliderId n, ColliderId f) {
         w.SetEnabled(n, false); w.SetEnabled(f, false); }, kAnyDistance, item, std::nullopt},
      {"near box on a layer outside the mask is passed through",
       [](PhysicsWorld& w, ColliderId n, ColliderId) { w.SetLayer(n, kOtherLayer); }, kAnyDistance, item, kFarData},
      {"mask holding only the other layer finds the moved box",
       [](PhysicsWorld& w, ColliderId, ColliderId f) { w.SetLayer(f, kOtherLayer); }, kAnyDistance,
       PhysicsWorld::LayerBit(kOtherLayer), kFarData},
      {"empty mask: nothing", none, kAnyDistance, 0u, std::nullopt},
      {"all layers", none, kAnyDistance, PhysicsWorld::kAllLayers, kNearData},
      {"reach between the boxes excludes the far one",
       [](PhysicsWorld& w, ColliderId n, ColliderId) { w.SetEnabled(n, false); }, 3.0f, item, std::nullopt},
      {"reach short of both: nothing", none, 1.4f, item, std::nullopt},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build();  // each case starts from the two fresh boxes
    c.change(world, near, far);
    std::optional<RaycastHit> hit = Cast(c.maxDistance, c.mask);
    // Once the two optionals agree, a hit implies an expected value, so reading c.expected below
    // is valid. A mismatch ends the test here and later cases do not run.
    ASSERT_EQ(hit.has_value(), c.expected.has_value());
    if (hit) {
      EXPECT_EQ(hit->userData, *c.expected);
    }
  }
}

// The origin z = 5.2 lies within the far box's span of 4.5 to 5.5. The near box's face at 2.5 is
// 2.7 ahead, so the box around the origin wins with distance zero, and the hit point is the origin
// itself.
TEST_F(TwoBoxesOnARay, RayStartingInsideTheFarBoxHitsItAtDistanceZero) {
  Ray inside(glm::vec3(0, 0, 5.2f), glm::vec3(0, 0, -1));  // looking back towards the near box

  std::optional<RaycastHit> hit = world.Raycast(inside, kAnyDistance, PhysicsWorld::kAllLayers);

  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, far);
  EXPECT_EQ(hit->distance, 0.0f);
  EXPECT_TRUE(VecNear(hit->point, inside.Origin(), 1e-6f));
}

TEST_F(TwoBoxesOnARay, RemovedBoxIsGoneAndItsIdStaysStaleAfterSlotReuse) {
  ASSERT_TRUE(world.Remove(near));

  EXPECT_FALSE(world.IsAlive(near));
  EXPECT_FALSE(world.Remove(near));
  EXPECT_FALSE(world.WorldBounds(near).has_value());
  EXPECT_EQ(Cast()->collider, far);
  EXPECT_EQ(world.ColliderCount(), 1u);

  // The freed slot is reused under a new generation; the old id must not reach the newcomer.
  ColliderId reused = world.AddBox({0, 0, 1}, glm::vec3(0.5f), kNoRotation, kItemLayer, 33);
  EXPECT_EQ(reused.index, near.index);
  EXPECT_NE(reused, near);
  // Had the stale id reached the new box, it would be disabled or moved to z = 50, and the cast
  // below would return the far box's 22 instead of 33.
  EXPECT_FALSE(world.SetEnabled(near, false));
  EXPECT_FALSE(world.SetTransform(near, {0, 0, 50}, kNoRotation));
  EXPECT_TRUE(world.IsEnabled(reused));
  EXPECT_EQ(Cast()->userData, 33u);
}

// A default-constructed id is null. The world holds one box so that a null id mistaken for a real
// slot would have something to change or remove.
TEST(PhysicsWorldTest, NullIdIsIgnoredEverywhere) {
  PhysicsWorld world;
  world.AddBox(glm::vec3(0.0f), glm::vec3(1.0f), kNoRotation, 0, 1);
  ColliderId null;

  EXPECT_FALSE(world.IsAlive(null));
  EXPECT_FALSE(world.SetEnabled(null, false));
  EXPECT_FALSE(world.Remove(null));
  EXPECT_FALSE(world.UserData(null).has_value());
  EXPECT_EQ(world.ColliderCount(), 1u);
}

// Each layer is one bit of a 32-bit mask. AddBox refuses a bad layer with a null id and adds
// nothing; SetLayer returns false and leaves the old layer in place.
TEST(PhysicsWorldTest, LayerOutsideZeroToThirtyOneIsRefused) {
  PhysicsWorld world;
  for (int layer : {-1, 32, 100}) {
    SCOPED_TRACE(layer);
    EXPECT_TRUE(world.AddBox(glm::vec3(0.0f), glm::vec3(1.0f), kNoRotation, layer, 0).IsNull());
  }
  EXPECT_EQ(world.ColliderCount(), 0u);

  ColliderId top = world.AddBox(glm::vec3(0.0f), glm::vec3(1.0f), kNoRotation, 31, 0);
  EXPECT_FALSE(world.SetLayer(top, 32));
  EXPECT_EQ(world.Layer(top), 31);
  // Layer 31 is the top bit of the mask, 0x80000000.
  EXPECT_TRUE(world.Raycast(Ray({0, 0, -5}, {0, 0, 1}), kAnyDistance, 0x80000000u).has_value());
}

TEST(PhysicsWorldTest, SetTransformMovesTurnsAndScalesTheBox) {
  PhysicsWorld world;
  ColliderId id = world.AddBox(glm::vec3(0.0f), glm::vec3(1.0f, 0.5f, 0.5f), kNoRotation, 0, 7);
  glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

  // Scale applies along the box's own axes, before the turn; its sign does not matter.
  ASSERT_TRUE(world.SetTransform(id, {10, 0, 0}, quarterTurn, {2, 1, -3}));

  Bounds bounds = *world.WorldBounds(id);
  EXPECT_TRUE(VecNear(bounds.center, glm::vec3(10, 0, 0), 1e-6f));
  // Half extents (1, 0.5, 0.5) scaled by (2, 1, 3) give (2, 0.5, 1.5), and the quarter turn about
  // y swaps x and z.
  EXPECT_TRUE(VecNear(bounds.extents, glm::vec3(1.5f, 0.5f, 2.0f), 1e-5f));
  // The box now spans x from 8.5 to 11.5, so its old place at x = 0 is empty.
  EXPECT_FALSE(world.Raycast(Ray({0, 0, -10}, {0, 0, 1}), kAnyDistance).has_value());
  std::optional<RaycastHit> hit = world.Raycast(Ray({10, 0, -10}, {0, 0, 1}), kAnyDistance);
  ASSERT_TRUE(hit.has_value());
  // The face towards the ray is at z = -2, which is 8 from the start at z = -10.
  EXPECT_NEAR(hit->distance, 8.0f, 1e-5f);
}

TEST(PhysicsWorldTest, DisabledBoxStillHasWorldBounds) {
  PhysicsWorld world;
  ColliderId id = world.AddBox({1, 2, 3}, {0.5f, 1, 2}, kNoRotation, 0, 0);
  world.SetEnabled(id, false);

  std::optional<Bounds> bounds = world.WorldBounds(id);

  ASSERT_TRUE(bounds.has_value());
  EXPECT_TRUE(VecNear(bounds->Min(), glm::vec3(0.5f, 1, 1), 1e-6f));
  EXPECT_TRUE(VecNear(bounds->Max(), glm::vec3(1.5f, 3, 5), 1e-6f));
}

// Both boxes are entered at the same distance, 5 - 1 = 4, so distance cannot decide and the slot
// order must, which keeps the result repeatable.
TEST(PhysicsWorldTest, CoincidentBoxesGoToTheEarlierSlot) {
  PhysicsWorld world;
  ColliderId first = world.AddBox(glm::vec3(0.0f), glm::vec3(1.0f), kNoRotation, 0, 1);
  world.AddBox(glm::vec3(0.0f), glm::vec3(1.0f), kNoRotation, 0, 2);

  EXPECT_EQ(world.Raycast(Ray({0, 0, -5}, {0, 0, 1}), kAnyDistance)->collider, first);
}

}  // namespace
}  // namespace curbside
