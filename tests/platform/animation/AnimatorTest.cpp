#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/animation/Animator.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

TEST(Animator, UnknownFlagsReadFalse) {
  testing::EngineHarness h;
  auto* animator = h.NewScene().CreateGameObject("Passenger")->AddComponent<Animator>();
  EXPECT_FALSE(animator->GetBool("Walk"));
  animator->SetBool("Walk", true);
  EXPECT_TRUE(animator->GetBool("Walk"));
  EXPECT_FALSE(animator->GetBool("Sit"));
}

TEST(Animator, StoppingResetsTheFlagsUnlessItKeepsItsState) {
  testing::EngineHarness h;
  GameObject* object = h.NewScene().CreateGameObject("Passenger");
  auto* animator = object->AddComponent<Animator>();

  animator->SetBool("Sit", true);
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_FALSE(animator->GetBool("Sit"));

  animator->SetBool("Walk", true);
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_FALSE(animator->GetBool("Walk"));

  animator->KeepStateOnDisable = true;
  animator->SetBool("Down", true);
  animator->SetEnabled(false);
  EXPECT_TRUE(animator->GetBool("Down"));
}

// What paces a walk and turns wheels: ground covered in x and z, not jumps or climbs.
TEST(Animator, CountsTheGroundCoveredButNotAPlacementOrAClimb) {
  testing::EngineHarness h;
  GameObject* object = h.NewScene().CreateGameObject("Passenger");
  auto* animator = object->AddComponent<Animator>();
  h.Frames(1);
  for (int frame = 1; frame <= 10; ++frame) {
    object->transform().SetPosition({0.3f * static_cast<float>(frame), 0, 0.4f * static_cast<float>(frame)});
    h.Frames(1);
  }
  EXPECT_NEAR(animator->Travelled(), 5.0, 1e-4);

  object->transform().SetPosition({20, 0, 4});  // set down elsewhere
  h.Frames(1);
  object->transform().SetPosition({20, 3, 4});  // lifted, not walked
  h.Frames(1);
  EXPECT_NEAR(animator->Travelled(), 5.0, 1e-4);

  // While it does not animate nothing counts, and it starts afresh from where it is shown again.
  animator->SetEnabled(false);
  object->transform().SetPosition({20.5f, 3, 4});
  h.Frames(1);
  animator->SetEnabled(true);
  h.Frames(1);
  object->transform().SetPosition({21, 3, 4});
  h.Frames(1);
  EXPECT_NEAR(animator->Travelled(), 5.5, 1e-4);
}

// Where the figure is drawn: its object's place moved by the glide.
glm::vec3 Drawn(const Animator& animator) { return animator.transform().Position() + animator.GlideOffset(); }

// A refill moved on before it has landed: its drop goes on, then it waits where the drop ended
// (wherever its object is meanwhile), and the next glide sets off from there without a jump.
TEST(Animator, AGlideUnderWayHandsOverToTheNextWhereItHasGotTo) {
  testing::EngineHarness h;
  GameObject* object = h.NewScene().CreateGameObject("Passenger");
  auto* animator = object->AddComponent<Animator>();
  const float t0 = h.E().time().TimeSinceLevelLoad();
  animator->Glide({{0, 2, 0}, {0, 0, 0}, t0, t0 + 0.4f, Ease::Linear, true});
  h.Seconds(0.2);
  const float t1 = h.E().time().TimeSinceLevelLoad();
  animator->Glide({{9, 9, 9}, {0, 0, -1}, t1 + 0.3f, t1 + 0.6f, Ease::Linear, false});
  EXPECT_NEAR(Drawn(*animator).y, 1.0f, 0.05f) << "the drop goes on";

  object->transform().SetPosition({0, 0, 5});  // the object slides elsewhere meanwhile
  h.Seconds(0.25);
  EXPECT_EQ(Drawn(*animator), glm::vec3(0, 0, 0)) << "landed, it waits where the drop ended";
  const glm::vec3 before = Drawn(*animator);
  h.Frames(4);
  EXPECT_LT(glm::distance(Drawn(*animator), before), 0.1f) << "sets off from there";
  EXPECT_LT(Drawn(*animator).z, 0.0f);
  h.Seconds(0.4);
  EXPECT_EQ(animator->CurrentGlide(), nullptr);
  EXPECT_EQ(Drawn(*animator), glm::vec3(0, 0, 5));
}

TEST(Animator, AGlideNotYetUnderWayIsReplacedAndItsStartKept) {
  testing::EngineHarness h;
  GameObject* object = h.NewScene().CreateGameObject("Passenger");
  object->transform().SetPosition({1, 0, 3});
  auto* animator = object->AddComponent<Animator>();
  const float t0 = h.E().time().TimeSinceLevelLoad();
  animator->Glide({{1, 0, 3}, {1, 0, 2}, t0 + 0.3f, t0 + 0.5f, Ease::OutBack, false});
  animator->Glide({{1, 0, 2}, {1, 0, 1}, t0 + 0.35f, t0 + 0.5f, Ease::OutBack, false});
  ASSERT_NE(animator->CurrentGlide(), nullptr);
  EXPECT_EQ(animator->CurrentGlide()->from, glm::vec3(1, 0, 3)) << "from where it stands";
  EXPECT_EQ(animator->CurrentGlide()->to, glm::vec3(1, 0, 1));
  EXPECT_FLOAT_EQ(animator->CurrentGlide()->start, t0 + 0.35f);
  EXPECT_EQ(Drawn(*animator), glm::vec3(1, 0, 3)) << "held there until it starts";
}

}  // namespace
}  // namespace curbside
