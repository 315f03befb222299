/*
 * Checks that a world position which has been read once is not served stale after the object or
 * something above it changes. Each case builds a fresh hierarchy, reads the passenger's position,
 * applies one change and compares the next reading with one worked out through the parent. A
 * separate test covers the sign of zero, which an equality check cannot see.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Scene.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

// A passenger on a stack on a board, and a second board beside it.
struct Hierarchy {
  GameObject* board;
  GameObject* stack;
  GameObject* passenger;
  GameObject* otherBoard;
};

Hierarchy Build(Scene& scene) {
  Hierarchy h{};
  h.board = scene.CreateGameObject("Board");
  h.stack = scene.CreateGameObject("Stack", h.board);
  h.passenger = scene.CreateGameObject("Passenger", h.stack);
  h.otherBoard = scene.CreateGameObject("OtherBoard");
  // Nothing is turned or scaled yet, so the passenger starts at the sum of the three offsets:
  // (1.5, 0.75, 2.1).
  h.board->transform().SetLocalPosition({1, 0, 2});
  h.stack->transform().SetLocalPosition({0.5f, 0.25f, 0});
  h.passenger->transform().SetLocalPosition({0, 0.5f, 0.1f});
  h.otherBoard->transform().SetLocalPosition({-4, 0, 0});
  return h;
}

// The passenger's world position worked out afresh from its parent chain.
glm::vec3 FromChain(const GameObject& passenger) {
  // A root has no parent to go through, which is the state the MadeARoot case ends in.
  const GameObject* parent = passenger.Parent();
  const glm::vec3 local = passenger.transform().LocalPosition();
  return parent ? parent->transform().TransformPoint(local) : local;
}

struct Change {
  // Becomes part of the generated test name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  const char* name;
  std::function<void(Hierarchy&)> apply;
};

class TransformChange : public ::testing::TestWithParam<Change> {};

TEST_P(TransformChange, KeptWorldPositionFollowsEveryChangeAbove) {
  testing::EngineHarness harness;
  Hierarchy h = Build(harness.NewScene());
  const glm::vec3 before = h.passenger->transform().Position();  // now kept
  ASSERT_EQ(before, FromChain(*h.passenger));

  // The position has to be read before this point: without a kept value there would be nothing for
  // the change to make stale.
  GetParam().apply(h);

  const glm::vec3 after = h.passenger->transform().Position();
  EXPECT_NE(after, before) << "the change must move the passenger";
  EXPECT_EQ(after, FromChain(*h.passenger));
}

// The turn moves the passenger because it sits off the board's axis: its offset (0.5, 0.75, 0.1)
// from the board becomes (0.1, 0.75, -0.5), which puts it at (1.1, 0.75, 1.5).
const glm::quat kQuarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformChange,
    ::testing::Values(
        Change{"OwnLocalPosition", [](Hierarchy& h) { h.passenger->transform().SetLocalPosition({0, 1, 0}); }},
        Change{"OwnWorldPosition", [](Hierarchy& h) { h.passenger->transform().SetPosition({3, 3, 3}); }},
        Change{"ParentMoved", [](Hierarchy& h) { h.stack->transform().SetPosition({2, 0, 2}); }},
        Change{"GrandparentMoved", [](Hierarchy& h) { h.board->transform().SetLocalPosition({0, 0, 5}); }},
        Change{"GrandparentTurned", [](Hierarchy& h) { h.board->transform().SetLocalRotation(kQuarterTurn); }},
        Change{"GrandparentTurnedToFace", [](Hierarchy& h) { h.board->transform().SetForward({1, 0, 0}); }},
        Change{"ParentScaled", [](Hierarchy& h) { h.stack->transform().SetLocalScale({2, 2, 2}); }},
        Change{"MovedToAnotherParent", [](Hierarchy& h) { h.passenger->SetParent(h.otherBoard, false); }},
        Change{"ParentMovedToAnotherParent", [](Hierarchy& h) { h.stack->SetParent(h.otherBoard, false); }},
        Change{"MadeARoot", [](Hierarchy& h) { h.passenger->SetParent(nullptr, false); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST(Transform, NegativeZeroIsStoredAsGiven) {
  testing::EngineHarness harness;
  GameObject* object = harness.NewScene().CreateGameObject("Object");
  object->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  // Negative zero compares equal to the zero set just before, so a setter that skipped equal
  // values would drop this write and keep the positive sign.
  object->transform().SetLocalPosition({-0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(std::signbit(object->transform().LocalPosition().x));
  EXPECT_TRUE(std::signbit(object->transform().Position().x));
}

}  // namespace
}  // namespace curbside
