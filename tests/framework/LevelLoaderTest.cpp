/*
 * Runs LevelLoader inside a harness engine and checks which level lands in the scene, what is
 * logged, when LevelLoaded goes out and how the random generators are seeded. Tests that depend on
 * progress save it first, then add a loader to a scene and step frames. The two seeding tests load
 * the scene from a template instead and read the generators straight after loading.
 */
#include "framework/LevelLoader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "framework/Tag.h"
#include "platform/core/Random.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

using curbside::testing::Data;
using curbside::testing::GameHarness;
using curbside::testing::LevelLoadedProbe;
using curbside::testing::OneObjectScene;
using curbside::testing::SaveLevel;

class LevelLoaderTest : public ::testing::Test {
 protected:
  // Level templates "First0".. and "Loop0".., each a root tagged Level.
  std::vector<TemplateRef> AddLevels(const std::string& prefix, int count) {
    std::vector<TemplateRef> refs;
    for (int i = 0; i < count; ++i) {
      ObjectTemplate level;
      level.name = prefix + std::to_string(i);
      level.tag = Tag::Level;
      level.children.push_back(ObjectTemplate{});
      // The ref points at the library's copy, not at the local `level`, which dies at the end of
      // each pass.
      const ObjectTemplate& added = h.E().Templates().Add(level.name, level);
      refs.push_back(TemplateRef{level.name, &added});
    }
    return refs;
  }

  // The lists are filled after the component is created, so call this before stepping a frame: the
  // loader picks its level when it starts.
  LevelLoader* AddLoader(Scene& scene, int firstCount, int loopingCount) {
    auto* loader = scene.CreateGameObject("Managers")->AddComponent<LevelLoader>();
    loader->FirstLevels = AddLevels("First", firstCount);
    loader->LoopingLevels = AddLevels("Loop", loopingCount);
    return loader;
  }

  // Looks at root objects alone; a tagged object deeper in the tree is not counted.
  static std::vector<std::string> LevelsIn(const Scene& scene) {
    std::vector<std::string> names;
    for (const GameObject* root : scene.Roots())
      if (root->CompareTag(Tag::Level)) names.push_back(root->Name());
    return names;
  }

  // Keeps the entries that begin with the prefix, in log order; rfind from position 0 cannot match
  // further in.
  std::vector<std::string> LoadLines() {
    std::vector<std::string> lines;
    for (const auto& entry : h.log->Entries())
      if (entry.text.rfind("Load level from", 0) == 0) lines.push_back(entry.text);
    return lines;
  }

  // The loader starts in the first frame; LevelLoaded must come in the second and only then.
  void ExpectLevelLoadedOneFrameAfterStart() {
    h.Frames(1);
    EXPECT_TRUE(probe.frames.empty());
    // Running on to frame 4 would expose a late or repeated event.
    h.Frames(3);
    EXPECT_EQ(probe.frames, (std::vector<std::int64_t>{2}));
  }

  // Declared before the probe, which takes its clock from it; destruction runs in reverse, so the
  // probe unbinds while the harness still exists.
  GameHarness h;
  LevelLoadedProbe probe{h.E().time()};
};

struct ChoiceCase {
  std::int32_t savedLevel;
  int firstCount;
  int loopingCount;
  const char* line;
  const char* level;

  friend void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << "saved level " << c.savedLevel << " of " << c.firstCount << " first + " << c.loopingCount << " looping";
  }
};

class LevelChoiceTest : public LevelLoaderTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LevelChoiceTest, LoadsTheLevelNamedBySavedProgressAndLogsIt) {
  const ChoiceCase& c = GetParam();
  SaveLevel(c.savedLevel);
  Scene& scene = h.NewScene();
  AddLoader(scene, c.firstCount, c.loopingCount);

  ExpectLevelLoadedOneFrameAfterStart();

  EXPECT_EQ(LevelsIn(scene), (std::vector<std::string>{c.level}));
  EXPECT_EQ(LoadLines(), (std::vector<std::string>{c.line}));
  // LoadLines ignores severity, so this adds that the line was logged as Info.
  EXPECT_TRUE(h.log->Contains(LogLevel::Info, c.line));
}

// A saved level below firstCount indexes FirstLevels directly; from there on the index is (saved -
// firstCount) % loopingCount. With 3 first and 4 looping, 9 gives 6 % 4 = 2 and 1034 gives 1031 %
// 4 = 3. With no first levels, 4 of 3 looping gives 1.
INSTANTIATE_TEST_SUITE_P(
    FirstThenLooping, LevelChoiceTest,
    ::testing::Values(
        ChoiceCase{0, 3, 0, "Load level from FirstLevels: 0, level index: 0", "First0"},
        ChoiceCase{2, 3, 4, "Load level from FirstLevels: 2, level index: 2", "First2"},
        ChoiceCase{3, 3, 4, "Load level from LoopingLevels: 3, level index: 0", "Loop0"},
        ChoiceCase{5, 3, 4, "Load level from LoopingLevels: 5, level index: 2", "Loop2"},
        ChoiceCase{9, 3, 4, "Load level from LoopingLevels: 9, level index: 2", "Loop2"},
        ChoiceCase{7, 3, 4, "Load level from LoopingLevels: 7, level index: 0", "Loop0"},
        ChoiceCase{1034, 3, 4, "Load level from LoopingLevels: 1034, level index: 3", "Loop3"},
        ChoiceCase{4, 0, 3, "Load level from LoopingLevels: 4, level index: 1", "Loop1"}));

// Saved level 3 is just past the three first levels, so a looping level is needed and the list is
// empty.
TEST_F(LevelLoaderTest, WithoutLoopingLevelsWarnsLoadsNothingAndStillSendsLevelLoaded) {
  SaveLevel(3);
  Scene& scene = h.NewScene();
  AddLoader(scene, 3, 0);

  ExpectLevelLoadedOneFrameAfterStart();

  EXPECT_TRUE(h.log->Contains(LogLevel::Warning, "Looping levels not set!"));
  EXPECT_TRUE(LevelsIn(scene).empty());
  EXPECT_TRUE(LoadLines().empty());
}

TEST_F(LevelLoaderTest, LevelAlreadyInTheSceneIsKeptAndNothingIsLoaded) {
  Scene& scene = h.NewScene();
  GameObject* placed = scene.CreateGameObject("DesignerLevel");
  placed->SetTag(Tag::Level);
  AddLoader(scene, 3, 2);

  ExpectLevelLoadedOneFrameAfterStart();

  EXPECT_TRUE(h.log->Contains(LogLevel::Info, "There's level in scene. Don't load using LevelLoader"));
  EXPECT_EQ(LevelsIn(scene), (std::vector<std::string>{"DesignerLevel"}));
  EXPECT_TRUE(LoadLines().empty());
}

// The record is rejected as a whole, so the level falls back to the default 0, which is First0.
TEST_F(LevelLoaderTest, NegativeSavedLevelIsReportedAndLoadsTheFirstLevel) {
  SaveLevel(-2);
  Scene& scene = h.NewScene();
  AddLoader(scene, 3, 2);

  h.Frames(1);

  EXPECT_TRUE(h.log->Contains(LogLevel::Warning,
                              "Saved record Progression, member 'CurrentLevel': expected a whole number from 0 to "
                              "2147483647, got -2; kept as Progression.corrupt, using defaults"));
  EXPECT_EQ(LevelsIn(scene), (std::vector<std::string>{"First0"}));
}

TEST_F(LevelLoaderTest, UnresolvedLevelTemplateIsAnErrorNotACrash) {
  Scene& scene = h.NewScene();
  auto* loader = scene.CreateGameObject("Managers")->AddComponent<LevelLoader>();
  // A null template stands for a name that was not resolved; the name is kept for the error text.
  loader->FirstLevels = {TemplateRef{"Missing", nullptr}};

  ExpectLevelLoadedOneFrameAfterStart();

  EXPECT_TRUE(h.log->Contains(LogLevel::Error, "LevelLoader: level template 'Missing' is not loaded"));
  EXPECT_TRUE(LevelsIn(scene).empty());
}

TEST_F(LevelLoaderTest, EveryStartOfALevelSeedsTheSharedGeneratorWithTheLevelPlusOneAndDecorationApart) {
  SaveLevel(4);
  h.E().Templates().AddScene(OneObjectScene("Main", "Managers", {Data("LevelLoader")}));
  // Saved level 4 plus one gives seed 5; a fresh generator with that seed supplies the number to
  // expect.
  const std::uint32_t expected = Random(5).NextUInt();
  const std::uint32_t decoration = Random(LevelLoader::DecorationSeedFor(5)).NextUInt();
  // If both streams began with the same number, the checks below could not tell them apart.
  ASSERT_NE(decoration, expected);

  // Both generators start from an unrelated state, so a match has to come from the loader's
  // seeding.
  Random::Shared().InitState(99);
  Random::Decoration().InitState(99);
  h.E().scenes().LoadNow("Main");
  EXPECT_EQ(Random::Shared().NextUInt(), expected);
  EXPECT_EQ(Random::Decoration().NextUInt(), decoration);

  // Play on for a while, then restart: the same level begins from the same seeds.
  for (int i = 0; i < 10; ++i) Random::Shared().Range(0, 100);
  for (int i = 0; i < 10; ++i) Random::Decoration().Range(0, 100);
  h.E().scenes().RequestReload();
  // The reload is only requested above; it takes effect during this frame.
  h.Frames(1);
  EXPECT_EQ(Random::Shared().NextUInt(), expected);
  EXPECT_EQ(Random::Decoration().NextUInt(), decoration);
}

TEST_F(LevelLoaderTest, LoaderWithInitRandomFromLevelOffLeavesTheGeneratorAlone) {
  SaveLevel(4);
  // The flag comes with the scene data because seeding happens while the scene loads; setting it
  // on a finished component would be too late.
  h.E().Templates().AddScene(
      OneObjectScene("Main", "Managers", {Data("LevelLoader", {{"InitRandomFromLevel", false}})}));

  Random::Shared().InitState(99);
  h.E().scenes().LoadNow("Main");

  EXPECT_EQ(Random::Shared().NextUInt(), Random(99).NextUInt());
}

}  // namespace
}  // namespace curbside
