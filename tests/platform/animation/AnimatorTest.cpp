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

}  // namespace
}  // namespace curbside
