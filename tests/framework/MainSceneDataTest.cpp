#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "board/LevelFileLoader.h"
#include "framework/GameManager.h"
#include "framework/LevelLoader.h"
#include "framework/Tag.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

using curbside::testing::GameHarness;
using curbside::testing::LevelLoadedProbe;

TEST(MainSceneDataTest, FreshInstallLoadsTheFirstLevelAndAnnouncesItOneFrameLater) {
  GameHarness h;
  LevelLoadedProbe probe{h.E().time()};
  DataErrors errors;
  ASSERT_TRUE(h.E().Templates().LoadDirectory(GameHarness::DataDir(), errors)) << errors.Joined();
  ASSERT_TRUE(LevelFileLoader::LoadAll(h.E().Templates(), GameHarness::DataDir(), "Main", errors)) << errors.Joined();
  ASSERT_TRUE(h.E().Templates().Validate(errors)) << errors.Joined();
  ASSERT_TRUE(h.E().scenes().LoadNow("Main"));

  h.Frames(1);

  EXPECT_TRUE(h.log->Contains(LogLevel::Info, "Load level from FirstLevels: 0, level index: 0"));
  auto* loader = h.E().scenes().FindObjectOfType<LevelLoader>();
  ASSERT_NE(loader, nullptr);
  ASSERT_FALSE(loader->FirstLevels.empty());
  GameObject* level = h.E().scenes().FindWithTag(Tag::Level);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Name(), (*loader->FirstLevels[0]).name);
  EXPECT_TRUE(probe.frames.empty());

  h.Frames(1);
  EXPECT_EQ(probe.frames, (std::vector<std::int64_t>{2}));

  auto* manager = h.E().scenes().FindObjectOfType<GameManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->WinConfettis);
  EXPECT_EQ(manager->WinConfettis->Name(), "WinConfettis");
}

}  // namespace
}  // namespace curbside
