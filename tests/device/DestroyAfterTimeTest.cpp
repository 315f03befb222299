/*
 * Checks that an object is destroyed after its set time, counted in game time, by looking just
 * before and just after the moment. The time scale is set before the object is spawned.
 */
#include <gtest/gtest.h>

#include "DeviceTestScene.h"

namespace curbside {
namespace {

class DestroyLater : public test::DeviceTest {};

TEST_F(DestroyLater, ObjectGoesTimeSecondsOfGameTimeAfterItsFirstFrame) {
  struct Case {
    const char* what;
    const char* fields;
    float timeScale;
    double gameSeconds;
  } cases[] = {
      {"default", "", 1.0f, 5.0},
      {"short", R"(, "Time": 0.5)", 1.0f, 0.5},
      {"half speed", "", 0.5f, 5.0},
  };
  for (const Case& c : cases) {
    E().time().SetTimeScale(c.timeScale);
    // The Ref tests false once the object is destroyed, which a plain pointer could not show.
    Ref<GameObject> object = Spawn(std::string(R"({"name": "Confetti", "components": [{"type": "DestroyAfterTime")") +
                                   c.fields + "}]}");
    // At half speed 5 game seconds take 10 real ones, checked at 9.9 and 10.05.
    const double realSeconds = c.gameSeconds / c.timeScale;
    h_.Seconds(realSeconds - 0.1);
    EXPECT_TRUE(object) << c.what << ": still there just before";
    h_.Seconds(0.15);
    EXPECT_FALSE(object) << c.what << ": gone just after";
  }
}

}  // namespace
}  // namespace curbside
