/*
 * Runs the game's real data files through the engine and checks that the main scene works as
 * authored. LoadMainScene reads templates and levels, validates them together and loads the scene;
 * each test then runs a few frames and inspects the live objects. One test follows the first level
 * from loading to its announcement, the other looks at the display components.
 */
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "board/LevelFileLoader.h"
#include "framework/GameManager.h"
#include "framework/LevelLoader.h"
#include "framework/Tag.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

using curbside::testing::GameHarness;
using curbside::testing::LevelLoadedProbe;

// The order matters: levels join the templates already loaded, and validation comes once both are
// in. A failed ASSERT leaves only this function, so callers must check HasFatalFailure before they
// use the scene.
void LoadMainScene(GameHarness& h) {
  DataErrors errors;
  ASSERT_TRUE(h.E().Templates().LoadDirectory(GameHarness::DataDir(), errors)) << errors.Joined();
  ASSERT_TRUE(LevelFileLoader::LoadAll(h.E().Templates(), GameHarness::DataDir(), "Main", errors)) << errors.Joined();
  ASSERT_TRUE(h.E().Templates().Validate(errors)) << errors.Joined();
  ASSERT_TRUE(h.E().scenes().LoadNow("Main"));
}

TEST(MainSceneDataTest, FreshInstallLoadsTheFirstLevelAndAnnouncesItOneFrameLater) {
  GameHarness h;
  // Bound before the scene loads, so that a message sent too early would be recorded as well.
  LevelLoadedProbe probe{h.E().time()};
  LoadMainScene(h);
  if (HasFatalFailure()) return;

  h.Frames(1);

  EXPECT_TRUE(h.log->Contains(LogLevel::Info, "Load level from FirstLevels: 0, level index: 0"));
  auto* loader = h.E().scenes().FindObjectOfType<LevelLoader>();
  ASSERT_NE(loader, nullptr);
  ASSERT_FALSE(loader->FirstLevels.empty());
  GameObject* level = h.E().scenes().FindWithTag(Tag::Level);
  ASSERT_NE(level, nullptr);
  // Compares with the name held in the data, so renaming the first level does not break the test.
  EXPECT_EQ(level->Name(), (*loader->FirstLevels[0]).name);
  EXPECT_TRUE(probe.frames.empty());

  h.Frames(1);
  EXPECT_EQ(probe.frames, (std::vector<std::int64_t>{2}));

  auto* manager = h.E().scenes().FindObjectOfType<GameManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->WinConfettis);
  EXPECT_EQ(manager->WinConfettis->Name(), "WinConfettis");
}

// The small display components at work in the main scene: the exits' editing markers are hidden
// in play, and the bus stop's badge faces the camera with its label drawn over its disc.
TEST(MainSceneDataTest, ExitMarkersHideInPlayAndTheStopBadgeFacesTheCamera) {
  GameHarness h;
  LoadMainScene(h);
  if (HasFatalFailure()) return;
  h.Frames(2);

  for (const char* exit : {"ExitLeft/EditorMarker", "ExitRight/EditorMarker"}) {
    GameObject* marker = h.E().scenes().ActiveScene()->Find(exit);
    ASSERT_NE(marker, nullptr) << exit;
    // Only the renderer is switched off; the marker object itself stays in the scene and can be
    // found.
    EXPECT_FALSE(marker->GetComponent<MeshRenderer>()->Enabled()) << exit;
  }

  Scene& scene = *h.E().scenes().ActiveScene();
  GameObject* badge = scene.Find("StopSign/Badge");
  ASSERT_NE(badge, nullptr);
  Camera* camera = Camera::Main(h.E());
  ASSERT_NE(camera, nullptr);
  // For unit vectors the dot product is the cosine of the angle between them, and -1 means exactly
  // opposite. The limit of -0.999 allows the badge to be about 2.6 degrees off.
  EXPECT_LT(glm::dot(badge->transform().Forward(), camera->transform().Forward()), -0.999f);
  auto* disc = scene.Find("StopSign/Badge/Disc")->GetComponent<SpriteRenderer>();
  auto* label = scene.Find("StopSign/Badge/Label")->GetComponent<WorldText>();
  // Must be strictly greater, as equal orders would not by themselves put the label on top.
  EXPECT_GT(label->SortingOrder, disc->SortingOrder);
}

}  // namespace
}  // namespace curbside
