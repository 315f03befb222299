/*
 * Checks what a scene hands over to be drawn: which objects yield draw items, and which matrix,
 * pose, flags and blend each item carries. Tests built on the fixture set up objects in a fresh
 * scene, step the harness where motion needs time, then collect the list and read numbers from it.
 * Animation is judged through the model matrix alone, by where it puts the origin or a chosen
 * point. Items are collected again after every change, since a list already taken is a snapshot.
 * Slot colours are tested apart, on plain values with no scene.
 */
#include "platform/desktop/SceneDrawList.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/Animator.h"
#include "platform/desktop/FigureMotion.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OutlineEffect.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

// The harness must stay declared before the scene reference: members are initialised in order, and
// the scene is obtained from the harness.
class SceneDrawListTest : public ::testing::Test {
 protected:
  GameObject* Figure(const std::string& name, glm::vec3 position) {
    GameObject* o = scene.CreateGameObject(name);
    o->transform().SetPosition(position);
    // No mesh is named here; the first test expects such a figure to be drawn as "Passenger"
    // whatever its object is called.
    o->AddComponent<SkinnedMeshRenderer>()->Materials = {Material{"Pink", {1, 0.4f, 0.7f, 1}, false}};
    return o;
  }
  std::vector<DrawItem> Items() { return SceneDrawList::Collect(h.E()); }
  // The fourth column of a glm matrix is its translation, so this is the world height of the
  // mesh's origin.
  static float Height(const DrawItem& item) { return item.model[3].y; }

  testing::EngineHarness h;
  Scene& scene = h.NewScene();
};

TEST_F(SceneDrawListTest, LeavesOutDisabledRenderersAndInactiveObjects) {
  Figure("Shown", {0, 0, 0});
  Figure("Disabled", {1, 0, 0})->GetComponent<SkinnedMeshRenderer>()->SetEnabled(false);
  GameObject* parent = scene.CreateGameObject("Parent");
  // The child's own active flag is never touched, so it can only be left out by way of its parent.
  Figure("Child", {2, 0, 0})->SetParent(parent);
  parent->SetActive(false);

  const auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].mesh, "Passenger");
  EXPECT_EQ(items[0].model[3].x, 0.0f);
}

TEST_F(SceneDrawListTest, ModelMatrixUsesWorldPoseAndLossyScale) {
  GameObject* parent = scene.CreateGameObject("Parent");
  parent->transform().SetLocalScale({2, 2, 2});
  parent->transform().SetPosition({1, 0, 0});
  GameObject* cube = scene.CreateGameObject("Cube", parent);
  cube->transform().SetLocalPosition({0, 1, 0});
  cube->AddComponent<MeshRenderer>();

  const auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  // The parent's scale doubles the child's offset: (0,1,0) becomes (0,2,0), plus (1,0,0) gives
  // (1,2,0). The cube's corner at 0.5 grows to 1 on each axis, which lands on (2,3,1).
  const glm::vec3 corner = glm::vec3(items[0].model * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(corner, glm::vec3(2.0f, 3.0f, 1.0f));
}

TEST_F(SceneDrawListTest, WalkingFiguresBobAboveTheGroundAndSeatedOnesSitLower) {
  GameObject* walker = Figure("Walker", {0, 0, 0});
  Animator* walk = walker->AddComponent<Animator>();
  walk->SetBool("Walk", true);
  GameObject* sitter = Figure("Sitter", {1, 0, 0});
  sitter->AddComponent<Animator>()->SetBool("Sit", true);
  Figure("Idle", {2, 0, 0})->AddComponent<Animator>();

  // Both start outside the heights expected, so the first frame replaces them.
  float lowest = 1.0f, highest = -1.0f;
  for (int frame = 0; frame < 30; ++frame) {
    // The walk is driven by distance, so the figure is moved before each frame. The first frame
    // leaves it at zero, hence 29 steps of 0.04 in the sum checked below.
    walker->transform().SetPosition({0, 0, 0.04f * static_cast<float>(frame)});
    h.Frames(1);
    const auto items = Items();
    // Indices follow creation order here: walker, sitter, idle. The assertion stops the test
    // before a short list is read past its end.
    ASSERT_EQ(items.size(), 3u);
    lowest = std::min(lowest, Height(items[0]));
    highest = std::max(highest, Height(items[0]));
    EXPECT_FLOAT_EQ(Height(items[1]), -FigureMotion::kSitDrop);
    EXPECT_EQ(items[2].model, glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, 0))) << "no flag, no motion";
  }
  EXPECT_GE(lowest, 0.0f) << "a step never sinks into the ground";
  EXPECT_GT(highest - lowest, FigureMotion::kStepBob * 0.5f) << "the walk bobs";
  EXPECT_NEAR(Items()[0].pose.travelled, 0.04f * 29.0f, 1e-4f) << "the pose follows the ground covered";
  EXPECT_TRUE(Items()[0].pose.walking);
  EXPECT_TRUE(Items()[1].pose.sitting);

  // Walking on the spot: no ground covered, so the body holds still.
  const glm::mat4 standing = Items()[0].model;
  h.Frames(5);
  EXPECT_EQ(Items()[0].model, standing);

  // A disabled animator stops the motion.
  walk->SetEnabled(false);
  // The flag is set again so that the rest height comes from the disabled animator and not from a
  // missing flag. No frame runs before the reading, so the change must show at once.
  walk->SetBool("Walk", true);
  EXPECT_EQ(Height(Items()[0]), 0.0f);
}

TEST_F(SceneDrawListTest, ARefusedFigureShakesSidewaysBrieflyAndComesBackToRest) {
  GameObject* figure = Figure("Refused", {1, 0, 0});
  Animator* animator = figure->AddComponent<Animator>();
  animator->Shake();
  float widest = 0.0f;
  for (int frame = 0; frame < 12; ++frame) {
    h.Frames(1);
    const DrawItem item = Items()[0];
    widest = std::max(widest, std::abs(item.model[3].x - 1.0f));
    EXPECT_FLOAT_EQ(item.model[3].y, 0.0f);
    EXPECT_FLOAT_EQ(item.model[3].z, 0.0f);
  }
  // Frames sample the shake at intervals and may miss its peak, so the lower bound is loose while
  // the upper one is strict.
  EXPECT_GT(widest, FigureMotion::kShakeWidth * 0.3f);
  EXPECT_LE(widest, FigureMotion::kShakeWidth);
  h.Seconds(Animator::kShakeSeconds);
  EXPECT_EQ(Items()[0].model, glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0)));
  EXPECT_EQ(figure->transform().Position(), glm::vec3(1, 0, 0)) << "only the drawing moves";
}

// A refill's drop: hidden until it sets off, falling onto its object's place, then drawn
// where the object is; all of it with the animator stopped, as a refilled stack's is.
TEST_F(SceneDrawListTest, AGlideDrawsTheFigureOnItsOwnPathEvenWithItsAnimatorStopped) {
  GameObject* figure = Figure("Dropped", {1, 0, 4});
  Animator* animator = figure->AddComponent<Animator>();
  animator->SetEnabled(false);
  const float now = h.E().time().TimeSinceLevelLoad();
  // The path lies at z 0 while the object stands at z 4, so the two places can't be confused.
  // Times are absolute on the level clock: the fall starts 0.1 s from now and ends at 0.4 s.
  animator->Glide({{1, 2, 0}, {1, 0, 0}, now + 0.1f, now + 0.4f, Ease::InQuad, true});

  h.Seconds(0.05);
  // An off-centre point landing exactly on the glide's start shows that the matrix has shrunk the
  // mesh to nothing; the origin alone would land there at full size too.
  EXPECT_EQ(glm::vec3(Items()[0].model * glm::vec4(0.3f, 0.9f, 0.1f, 1.0f)), glm::vec3(1, 2, 0)) << "hidden: a point";
  float previous = 2.0f;
  for (int frame = 0; frame < 18; ++frame) {
    h.Frames(1);
    const glm::vec3 feet = glm::vec3(Items()[0].model[3]);
    EXPECT_LE(feet.y, previous);
    EXPECT_FLOAT_EQ(feet.z, 0.0f) << "drawn at the glide's place, not the object's";
    previous = feet.y;
  }
  // With a quadratic ease-in the height is 2 - 2t², so it drops below 1 only after about 71% of
  // the fall.
  EXPECT_LT(previous, 1.0f);
  h.Seconds(0.1);
  EXPECT_EQ(Items()[0].model, glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 4))) << "the glide is over";
}

TEST_F(SceneDrawListTest, ARockedBodyDipsItsNoseFirstAndComesBackLevel) {
  GameObject* bus = Figure("Bus", {0, 0, 0});
  bus->AddComponent<Animator>()->Rock(0.0f, 3.0f);
  float lowestNose = 0.0f, highestNose = 0.0f;
  for (int frame = 0; frame < 50; ++frame) {
    h.Frames(1);
    // Tilting leaves the origin in place, so a point 1.5 along x is followed instead. At 3 degrees
    // it dips by about 0.079.
    const float nose = glm::vec3(Items()[0].model * glm::vec4(1.5f, 0.0f, 0.0f, 1.0f)).y;
    // Holds only on the first frame with the nose above level, and runs before the extremes are
    // updated, so the dip must have come on an earlier frame.
    if (highestNose == 0.0f && nose > 0.0f) {
      EXPECT_LT(lowestNose, 0.0f) << "down before it comes up";
    }
    lowestNose = std::min(lowestNose, nose);
    highestNose = std::max(highestNose, nose);
  }
  EXPECT_NEAR(lowestNose, -1.5f * std::sin(glm::radians(3.0f)), 0.03f);
  EXPECT_GT(highestNose, 0.0f);
  EXPECT_LT(highestNose, -lowestNose * 0.5f) << "the rebound is the smaller";
  h.Seconds(Animator::kRockSeconds);
  EXPECT_EQ(Items()[0].model, glm::mat4(1.0f));
}

TEST_F(SceneDrawListTest, MotionFollowsTheAnimatorOnAParent) {
  GameObject* root = scene.CreateGameObject("Passenger");
  root->transform().SetPosition({3, 0, 0});
  root->AddComponent<Animator>()->SetBool("Sit", true);
  GameObject* body = scene.CreateGameObject("Body", root);
  // The renderer sits on the child and the animator on the root, so the sitting drop has to be
  // found by looking up the hierarchy.
  body->AddComponent<MeshRenderer>()->Mesh = "Passenger";

  const auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].model[3].y, -FigureMotion::kSitDrop);
  EXPECT_FLOAT_EQ(items[0].model[3].x, 3.0f);
}

TEST_F(SceneDrawListTest, FlagsComeFromMaterialsOutlinesAndBlendWeights) {
  GameObject* stack = scene.CreateGameObject("Stack");
  auto* outline = stack->AddComponent<OutlineEffect>();
  GameObject* figure = Figure("Figure", {0, 0, 0});
  figure->SetParent(stack);
  auto* skinned = figure->GetComponent<SkinnedMeshRenderer>();
  // One highlighted material in the second slot is enough to flag the whole item, and the outline
  // comes from the parent. Blend weights are percentages: 40 becomes 0.4, while 250 is held at 1.
  skinned->Materials.push_back(Material{"Active", {1, 1, 1, 1}, true});
  skinned->SetBlendShapeWeight(0, 40.0f);

  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].highlighted);
  EXPECT_TRUE(items[0].outlined);
  EXPECT_FLOAT_EQ(items[0].blend, 0.4f);

  outline->SetEnabled(false);
  skinned->Materials[1].Highlighted = false;
  skinned->SetBlendShapeWeight(0, 250.0f);
  items = Items();
  EXPECT_FALSE(items[0].highlighted);
  EXPECT_FALSE(items[0].outlined);
  EXPECT_FLOAT_EQ(items[0].blend, 1.0f) << "weights past 100 stay at the full shape";
}

// The part's own colour is tried before the last slot, so index 1 with only red given yields the
// skin colour, while index 3 with two slots and no part colour yields blue. An empty slot list
// must not be indexed at all.
TEST(SceneDrawListSlotColor, FallsBackToThePartColourThenTheLastSlot) {
  const Material red{"Red", {1, 0, 0, 1}, false}, blue{"Blue", {0, 0, 1, 1}, false};
  const glm::vec4 skin{0.9f, 0.8f, 0.7f, 1.0f};
  struct Case {
    std::vector<Material> slots;
    std::size_t index;
    std::optional<glm::vec4> part;
    glm::vec4 expected;
  };
  const Case cases[] = {
      {{red, blue}, 1, skin, blue.Color},        // a slot beats the part's colour
      {{red}, 1, skin, skin},                    // no slot: the part's own colour
      {{red, blue}, 3, std::nullopt, blue.Color},  // neither: the last slot
      {{}, 0, std::nullopt, glm::vec4(1.0f)},    // nothing at all: white
  };
  for (const Case& c : cases)
    EXPECT_EQ(SceneDrawList::SlotColor(c.slots, c.index, c.part), c.expected) << "index " << c.index;
}

}  // namespace
}  // namespace curbside
