#include <gtest/gtest.h>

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

}  // namespace
}  // namespace curbside
