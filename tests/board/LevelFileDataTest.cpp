/*
 * Checks the game's own level files against the rest of its data, by loading them as the game does
 * and then reading or playing them. The fixture fills the template library first. A test then
 * reads a level file directly, or saves a progress and lets the main scene's loader pick the
 * level, or places one file in the scene beforehand. The saved progress is an index that runs
 * through the first folder and on into the looping one, so the sorted order of the files ties the
 * helpers to the loader's lists. Most expected values are computed from the folders and files, so
 * the checks follow the data as levels are added.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/ItemContainer.h"
#include "board/LevelFile.h"
#include "board/LevelFileLoader.h"
#include "board/LevelHandler.h"
#include "board/ResourceManager.h"
#include "flow/TutorialHandler.h"
#include "framework/LevelLoader.h"
#include "framework/Progression.h"
#include "framework/Tag.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/render/Camera.h"
#include "support/GameHarness.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"
#include "transport/DockComponent.h"

namespace curbside {
namespace {

using testing::GameHarness;

// The game's own data: scene.json, templates/ and every level file, loaded as the game loads them.
class LevelFileDataTest : public ::testing::Test {
 protected:
  // The order matters: validation comes last so that it sees the level templates together with
  // those of the directory. A failed ASSERT here makes GoogleTest skip the test body, so no test
  // runs on half-loaded data.
  void SetUp() override {
    DataErrors errors;
    TemplateLibrary& library = h_.E().Templates();
    ASSERT_TRUE(library.LoadDirectory(GameHarness::DataDir(), errors)) << errors.Joined();
    ASSERT_TRUE(LevelFileLoader::LoadAll(library, GameHarness::DataDir(), "Main", errors)) << errors.Joined();
    ASSERT_TRUE(library.Validate(errors)) << errors.Joined();
  }

  // Does not descend into subfolders, and a missing folder throws instead of giving an empty list.
  static std::vector<std::filesystem::path> FilesIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(GameHarness::DataDir() / folder))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory is iterated in no specified order. The sort is by name, not by number, so it
    // gives level order only while the names are zero-padded: "10" would come before "2".
    std::sort(files.begin(), files.end());
    return files;
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
  // read the caller still gets the level object, and the test is already marked as failed.
  static LevelFile Read(const std::filesystem::path& file) {
    LevelFile level;
    DataErrors errors;
    EXPECT_TRUE(LevelFile::Read(file, level, errors)) << errors.Joined();
    return level;
  }

  // The main scene with the saved progress at `savedLevel`, a few frames on: the level is set up
  // and its first bus has been created.
  LevelLoader* PlaySavedLevel(int savedLevel) {
    // The progress has to be saved before the scene loads, since the loader chooses its level from
    // the saved record.
    Progression progress;
    progress.CurrentLevel = savedLevel;
    Progression::Save(progress);
    EXPECT_TRUE(h_.E().scenes().LoadNow("Main"));
    h_.Frames(3);
    return h_.E().scenes().FindObjectOfType<LevelLoader>();
  }

  // GoogleTest builds a new fixture for each test, so library, log and saved progress are set up
  // afresh each time.
  GameHarness h_;
};

// Compares whole lists, so a missing file, an extra or repeated entry and a wrong order all fail.
// Order counts because the saved level number is used as a position in these lists.
TEST_F(LevelFileDataTest, EveryLevelFileIsInTheLoadersLists) {
  LevelLoader* loader = PlaySavedLevel(0);
  ASSERT_NE(loader, nullptr);
  auto names = [](const std::vector<TemplateRef>& refs) {
    std::vector<std::string> out;
    for (const auto& r : refs) out.push_back(r.name);
    return out;
  };
  // Turns each file into the name its template is stored under: first/03.json becomes "first/03".
  auto expected = [](const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& f : FilesIn(folder)) out.push_back(LevelFileLoader::TemplateName(GameHarness::DataDir(), f));
    return out;
  };
  EXPECT_EQ(names(loader->FirstLevels), expected("first"));
  EXPECT_EQ(names(loader->LoopingLevels), expected("looping"));
}

// Needs only the data path, so it runs without the fixture and its loaded library. Several of the
// refused names would reach a real file if simply joined to the folder, such as
// "first/../first/01", or "FIRST/01" on a file system that ignores case. An existence check alone
// would therefore not be enough.
TEST(LevelFileNames, ANameFindsItsLevelFileAndNothingElseOfTheDataFolder) {
  const std::filesystem::path data = GameHarness::DataDir();
  EXPECT_EQ(LevelFileLoader::FileOf(data, "first/11"), data / "first" / "11.json");
  EXPECT_EQ(LevelFileLoader::FileOf(data, "looping/03"), data / "looping" / "03.json");
  // Names that are no level: other files of the folder, paths that climb out or round about,
  // a file's own name, levels that are not there.
  for (const char* name : {"", "scene", "curve", "templates/Bus", "first", "first/", "/first/01", "first/01.json",
                           "first/../first/01", "./first/01", "../levels/first/01", "first/99", "FIRST/01"}) {
    EXPECT_FALSE(LevelFileLoader::FileOf(data, name).has_value()) << name;
  }
}

// Plays every level in turn within one harness. An ASSERT that fails for one file ends the whole
// test, so the files after it go unchecked.
TEST_F(LevelFileDataTest, EveryLevelStartsWithItsBoardGridAndAFirstBusInPlay) {
  // Marks where the saved index passes from one list to the other. With 10 first levels, i = 12 is
  // expected as entry 2 of the looping list.
  const int firstCount = static_cast<int>(FilesIn("first").size());
  std::vector<std::filesystem::path> files = FilesIn("first");
  for (const auto& f : FilesIn("looping")) files.push_back(f);
  for (int i = 0; i < static_cast<int>(files.size()); ++i) {
    SCOPED_TRACE(files[static_cast<std::size_t>(i)].string());
    const LevelFile file = Read(files[static_cast<std::size_t>(i)]);
    // The harness lives through all the iterations. Without clearing, a line logged for an earlier
    // level could satisfy or break the checks for this one.
    h_.log->Clear();
    PlaySavedLevel(i);
    const std::string loaded = i < firstCount ? fmt::format("Load level from FirstLevels: {0}, level index: {0}", i)
                                              : fmt::format("Load level from LoopingLevels: {0}, level index: {1}", i,
                                                            i - firstCount);
    EXPECT_TRUE(h_.log->Contains(loaded));
    // Only errors that mention a .json file count here; other error lines do not fail the test.
    for (const auto& line : h_.log->Entries())
      EXPECT_FALSE(line.level == LogLevel::Error && line.text.find(".json") != std::string::npos) << line.text;

    auto* handler = h_.E().scenes().FindObjectOfType<LevelHandler>();
    ASSERT_NE(handler, nullptr);
    int onBoard = 0;
    // Exits and blocked cells count as board cells, since only holes and supply stacks are left
    // out. A 3 x 4 level with one hole and two supply stacks should give a grid of 9.
    for (int y = 0; y < file.Height(); ++y)
      for (int x = 0; x < file.Width(); ++x)
        if (file.At(x, y).kind != LevelCell::Kind::Hole && !file.At(x, y).offScreen) ++onBoard;
    EXPECT_EQ(static_cast<int>(handler->Grid().Grid().size()), onBoard) << "supply stacks leave the board";
    for (ItemContainer* stack : h_.E().scenes().FindObjectsOfType<ItemContainer>()) {
      if (stack->Empty()) continue;
      // Colours are numbered from 0, so with ItemTypes 3 the values 0, 1 and 2 pass and 3 fails.
      // Empty stacks are skipped above because they hold no passengers to colour.
      EXPECT_LT(static_cast<int>(stack->GetItemType()), file.ItemTypes()) << stack->gameObject().Name();
    }
    // The missing stop is turned into a null bus, so the ASSERT below reports it instead of the
    // test crashing.
    BusComponent* bus = BusStopComponent::Instance() ? BusStopComponent::Instance()->CurrentBus() : nullptr;
    ASSERT_NE(bus, nullptr);
    EXPECT_LT(static_cast<int>(bus->ItemType()), file.ItemTypes());
  }
}

// What --level-file does: the file's level joins the main scene's own objects, so the loader
// keeps it instead of choosing one, at the first load and after a restart alike.
TEST_F(LevelFileDataTest, PlacedLevelFileIsInEveryLoadOfTheMainScene) {
  DataErrors errors;
  const auto file = GameHarness::DataDir() / "first" / "03.json";
  // Placing the level changes templates that SetUp has already validated, so they are validated
  // again before the scene is loaded.
  ASSERT_TRUE(LevelFileLoader::PlaceInScene(h_.E().Templates(), file, "Main", errors)) << errors.Joined();
  ASSERT_TRUE(h_.E().Templates().Validate(errors)) << errors.Joined();
  const std::string name = Read(file).Name();
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load == 0 ? "first load" : "reload");
    // Otherwise the message from the first load would still be there and would pass the check for
    // the reload.
    h_.log->Clear();
    if (load == 0) {
      ASSERT_TRUE(h_.E().scenes().LoadNow("Main"));
    } else {
      // This only asks for the reload; the frames run below carry it out.
      h_.E().scenes().RequestReload();
    }
    h_.Frames(2);
    EXPECT_TRUE(h_.log->Contains("There's level in scene. Don't load using LevelLoader"));
    GameObject* level = h_.E().scenes().FindWithTag(Tag::Level);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Name(), name);
    // Exactly one handler: the loader added no second level beside the placed one, and the reload
    // left no old one behind.
    EXPECT_EQ(h_.E().scenes().FindObjectsOfType<LevelHandler>().size(), 1u);
  }
}

// A step that requires a colour lasts until its bus leaves: unless that bus has the colour, the
// player could never fill it.
TEST_F(LevelFileDataTest, TutorialStepsRequireTheColourOfTheirScriptedBus) {
  // Counted so that the test cannot pass just because it found no tutorial to check.
  int tutorials = 0;
  for (const std::string folder : {"first", "looping"}) {
    for (const auto& path : FilesIn(folder)) {
      const LevelFile level = Read(path);
      if (!level.HasTutorial()) continue;
      ++tutorials;
      SCOPED_TRACE(path.string());
      // A handler without a BusList counts as an empty list, so any step that requires a colour
      // then fails. The conditional yields a temporary copy, which the const reference keeps
      // alive.
      const auto& busList = level.Handler().contains("BusList") ? level.Handler()["BusList"] : nlohmann::json::array();
      const auto& steps = level.TutorialSteps();
      for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].colorRequired) continue;
        // Step i is paired with bus i: if the second step requires Color2_Blue, BusList[1] must be
        // "Color2_Blue". ASSERT is needed because the next line indexes the list.
        ASSERT_LT(i, busList.size()) << "step " << i + 1 << " requires a colour but no bus is scripted for it";
        EXPECT_EQ(busList[i].get<std::string>(), EnumName(steps[i].color)) << "step " << i + 1;
      }
    }
  }
  EXPECT_GE(tutorials, 1) << "the first level teaches the game";
  EXPECT_TRUE(Read(FilesIn("first").front()).HasTutorial());
}

// Entry i must hold colour number i, so the table can be indexed by colour. The size is asserted
// first because the loop reads kColorCount entries.
TEST_F(LevelFileDataTest, ResourceTableHasEveryColourInOrderWithAHighlightOfTheSameColour) {
  PlaySavedLevel(0);
  auto* resources = ResourceManager::Instance.Get();
  ASSERT_NE(resources, nullptr);
  ASSERT_EQ(resources->ItemList.size(), static_cast<std::size_t>(kColorCount));
  std::set<std::string> names;
  for (int i = 0; i < kColorCount; ++i) {
    const auto& item = resources->ItemList[static_cast<std::size_t>(i)];
    SCOPED_TRACE(EnumName(item.ItemType));
    EXPECT_EQ(item.ItemType, static_cast<ItemTypesEnum>(i));
    EXPECT_TRUE(item.Material_Customer_Active.Highlighted);
    EXPECT_FALSE(item.Material_Customer.Highlighted);
    // A colour looks like itself whether its stack is pickable or not: the highlight is motion.
    EXPECT_EQ(item.Material_Customer_Active.Color, item.Material_Customer.Color);
    names.insert(item.Material_Customer.Name);
  }
  // The set drops repeated names, so the count is reached only if no two colours share a material
  // name.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kColorCount));
}

// Projects the outer points of the play area and requires each to land within the camera's pixels.
// Cells are one unit wide, so the first four points bound a board of 7 columns and 8 rows, with
// the far corners taken at height 1.
TEST_F(LevelFileDataTest, MainCameraFramesTheWidestBoardTheDockAndTheStopInPortrait) {
  PlaySavedLevel(0);
  Camera* camera = Camera::Main(h_.E());
  ASSERT_NE(camera, nullptr);
  std::vector<glm::vec3> points = {{0, 0, 0}, {7, 0, 0}, {0, 1, 8}, {7, 1, 8}};
  for (const auto& slot : DockComponent::Instance()->GetDockItems())
    points.push_back(slot.Slot->transform().Position());
  // The dock slots and the stop are read from the loaded scene, so moving them in the data moves
  // the checked points too.
  const glm::vec3 stop = BusStopComponent::Instance()->transform().Position();
  points.push_back(stop + glm::vec3(-1.6f, 0, -0.65f));  // the parked bus's outline
  points.push_back(stop + glm::vec3(1.6f, 1.3f, 0.65f));
  for (const auto& p : points) {
    const glm::vec3 screen = camera->WorldToScreenPoint(p);
    SCOPED_TRACE(::testing::Message() << "world " << p.x << ", " << p.y << ", " << p.z);
    // A point behind the camera can still project to coordinates inside the screen, so depth is
    // checked as well.
    EXPECT_GT(screen.z, 0.0f);
    EXPECT_GE(screen.x, 0.0f);
    EXPECT_LE(screen.x, static_cast<float>(camera->PixelWidth()));
    EXPECT_GE(screen.y, 0.0f);
    EXPECT_LE(screen.y, static_cast<float>(camera->PixelHeight()));
  }
  const glm::vec3 spawn = BusStopComponent::Instance()->BusSpawn->transform().Position();
  // 1.6 is half the bus length used for the outline above. The test takes the end of the bus at
  // the larger x, and even that must lie left of pixel 0.
  EXPECT_LT(camera->WorldToScreenPoint(spawn + glm::vec3(1.6f, 0, 0)).x, 0.0f) << "buses arrive from off screen";
}

}  // namespace
}  // namespace curbside
