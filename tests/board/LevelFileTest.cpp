/*
 * Follows a level file from its text to objects in a scene, and checks what the reader refuses.
 * Text is parsed into a LevelFile, the template builder expands that into an object template, the
 * library stores and validates it, and the scene instantiates it. The first group of tests runs
 * this whole path, mostly on one small level, and looks up the results by object name. The later
 * groups stop after reading: they compare exact error messages, accept odd but legal values, and
 * try the limits on nesting and board size. Rows are written back to front in the text, so the
 * last line of "rows" is board row 0.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/GridBlockComponent.h"
#include "board/GridExitComponent.h"
#include "board/ItemContainer.h"
#include "board/LevelFile.h"
#include "board/LevelFileLoader.h"
#include "board/LevelHandler.h"
#include "board/LevelTemplateBuilder.h"
#include "flow/ItemComponent.h"
#include "flow/TutorialHandler.h"
#include "framework/Tag.h"
#include "platform/data/JsonFile.h"
#include "platform/data/TemplateParser.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

using nlohmann::json;
using testing::GameHarness;
using testing::ScratchDir;

// Passed to the builder through the context and expected back on each stack object, which shows
// that the layer is taken from the caller.
constexpr int kStackLayer = 6;

// Front row F, FO, F1; then S3, O, S; then S, #, E; supply ~2, ~, and a hole.
const char* const kSmallLevel = R"({
  "name": "Small",
  "handler": {"ItemTypes": 3, "Moves": 12, "ObjectiveAmount": 16, "BusList": ["Color3_Yellow"]},
  "rows": [
    "~2  ~   .",
    "S   #   E",
    "S3  O   S",
    "F   FO  F1"
  ]
})";

// Holds what the builder needs besides the level itself: a passenger template and the layer for
// stacks. Both reach it through the context, so tests can expand levels without the game's own
// data directory.
class LevelFileTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so h_ has to stay declared before
  // scene_, which is created from it.
  LevelFileTest() : scene_(h_.NewScene("Level")) {
    DataErrors errors;
    // The ItemComponent is what a stack's Items list refers to, so the passenger template cannot
    // do without it.
    const json passenger = json::parse(R"({"name": "Customer", "components": [
        {"type": "NavMeshAgent", "Radius": 0.2}, {"type": "ItemComponent"}]})");
    EXPECT_TRUE(TemplateParser(h_.E().Registry(), "Customer.json").Parse(passenger, passenger_, errors))
        << errors.Joined();
    // The context keeps a pointer, not a copy. It points to a member of the same fixture, so it
    // stays valid for the whole test.
    context_.passenger = &passenger_;
    context_.stackLayer = kStackLayer;
  }

  // Parses, expands and validates; the template is kept in the library so it can be instantiated.
  const ObjectTemplate* Expand(const std::string& text) {
    // json::parse throws on malformed text, so this helper is for well-formed JSON only. A broken
    // level rule shows up as a failed EXPECT with the collected messages instead.
    DataErrors errors;
    LevelFile level;
    EXPECT_TRUE(LevelFile::Parse(json::parse(text), "levels/test/small.json", level, errors)) << errors.Joined();
    // The key is the same on every call, and each test here expands just one level. The template
    // itself is what gets validated once it is in the library, and its address is what the caller
    // receives.
    const ObjectTemplate& added = h_.E().Templates().Add("test/small", LevelTemplateBuilder::Build(level, context_));
    EXPECT_TRUE(h_.E().Templates().ValidateTemplate(added, errors)) << errors.Joined();
    return &added;
  }

  // Works only for a level whose "name" is "Small", because the root object takes that name. Gives
  // null when the cell has no object, so callers check the result before using it.
  GameObject* Cell(const std::string& name) { return scene_.Find("Small/Board/" + name); }

  GameHarness h_;
  Scene& scene_;
  ObjectTemplate passenger_;
  LevelTemplateBuilder::Context context_;
};

// Checks the template before it is instantiated and the component afterwards, so a fault can be
// traced either to the expansion or to the reading of the handler's fields.
TEST_F(LevelFileTest, SmallFileExpandsIntoATaggedLevelWithItsHandlerFields) {
  const ObjectTemplate* level = Expand(kSmallLevel);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name, "Small");
  EXPECT_EQ(level->tag, Tag::Level);
  ASSERT_EQ(level->components.size(), 1u);
  EXPECT_EQ(level->components[0].type, "LevelHandler");
  GameObject* root = scene_.Instantiate(*level);
  auto* handler = root->GetComponent<LevelHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->ItemTypes, 3);
  EXPECT_EQ(handler->Moves, 12);
  EXPECT_EQ(handler->ObjectiveAmount, 16);
  // The file gives the colour as a string, and the component must end up with the enum value.
  EXPECT_EQ(handler->BusList, std::vector<ItemTypesEnum>{ItemTypesEnum::Color3_Yellow});
  EXPECT_EQ(handler->Groups, (glm::ivec2{2, 5})) << "a key left out keeps the component's default";
  // 12 tokens, one of them a hole.
  EXPECT_EQ(scene_.Find("Small/Board")->Children().size(), 11u);
}

// Ties each stack token of the small level to the object it becomes, named Stack_x_y after its
// column and its row counted from the front.
TEST_F(LevelFileTest, StacksStandAtTheirCellCentresWithTheirFlagsColliderAndObstacle) {
  scene_.Instantiate(*Expand(kSmallLevel));
  struct Expected {
    const char* name;
    glm::vec3 position;
    bool front, offScreen, prePlaced;
    ItemTypesEnum colour;
    std::size_t passengers;
  };
  // "S3" is the first token of the third text line, so it is column 0, row 1: Stack_0_1 with its
  // centre at (0.5, 1.5), pre-placed in colour 3. An O means no passengers, F sets the exit group,
  // and ~ marks a supply stack. Without a digit the colour field stays at Color1_Pink, so it means
  // something only when prePlaced is true. The three tokens not listed are the exit, the blocked
  // cell and the hole.
  const Expected stacks[] = {
      {"Stack_0_0", {0.5f, 0, 0.5f}, true, false, false, ItemTypesEnum::Color1_Pink, 4},
      {"Stack_1_0", {1.5f, 0, 0.5f}, true, false, false, ItemTypesEnum::Color1_Pink, 0},
      {"Stack_2_0", {2.5f, 0, 0.5f}, true, false, true, ItemTypesEnum::Color1_Pink, 4},
      {"Stack_0_1", {0.5f, 0, 1.5f}, false, false, true, ItemTypesEnum::Color3_Yellow, 4},
      {"Stack_1_1", {1.5f, 0, 1.5f}, false, false, false, ItemTypesEnum::Color1_Pink, 0},
      {"Stack_2_1", {2.5f, 0, 1.5f}, false, false, false, ItemTypesEnum::Color1_Pink, 4},
      {"Stack_0_2", {0.5f, 0, 2.5f}, false, false, false, ItemTypesEnum::Color1_Pink, 4},
      {"Stack_0_3", {0.5f, 0, 3.5f}, false, true, true, ItemTypesEnum::Color2_Blue, 4},
      {"Stack_1_3", {1.5f, 0, 3.5f}, false, true, false, ItemTypesEnum::Color1_Pink, 4},
  };
  for (const auto& e : stacks) {
    SCOPED_TRACE(e.name);
    GameObject* object = Cell(e.name);
    ASSERT_NE(object, nullptr);
    // Exact comparison works because halves are represented exactly as floats.
    EXPECT_EQ(object->transform().Position(), e.position);
    EXPECT_EQ(object->Layer(), kStackLayer);
    auto* stack = object->GetComponent<ItemContainer>();
    ASSERT_NE(stack, nullptr);
    // Dropping the fraction of the centre gives the cell: (2.5, 1.5) lies in cell (2, 1).
    EXPECT_EQ(stack->GetGridPos(), GridPosition(e.position.x, e.position.z));
    EXPECT_EQ(stack->ExitGroup, e.front);
    EXPECT_EQ(stack->OffScreen, e.offScreen);
    EXPECT_EQ(stack->PrePlaced, e.prePlaced);
    EXPECT_EQ(stack->PrePlacedItemType, e.colour);
    EXPECT_EQ(stack->Items.size(), e.passengers);
    EXPECT_NE(object->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(object->GetComponent<NavMeshObstacle>(), nullptr);
  }
}

// The stack at column 2, row 1 is used because its centre differs in x and z, so swapped axes
// would show.
TEST_F(LevelFileTest, PassengersFormATwoByTwoSquareAroundTheStack) {
  scene_.Instantiate(*Expand(kSmallLevel));
  auto* stack = Cell("Stack_2_1")->GetComponent<ItemContainer>();
  ASSERT_EQ(stack->Items.size(), 4u);
  // The order is part of the check: z changes fastest, then x. Around the centre (2.5, 1.5),
  // passenger 0 stands at (2.25, 1.25), passenger 1 at (2.25, 1.75) and passenger 2 at (2.75,
  // 1.25).
  const glm::vec3 offsets[] = {{-0.25f, 0, -0.25f}, {-0.25f, 0, 0.25f}, {0.25f, 0, -0.25f}, {0.25f, 0, 0.25f}};
  for (std::size_t i = 0; i < 4; ++i) {
    ItemComponent* passenger = stack->Items[i].Get();
    ASSERT_NE(passenger, nullptr);
    // As children of the stack the passengers belong to its object, while the positions compared
    // below are in world space and include the stack's own.
    EXPECT_EQ(passenger->gameObject().Parent(), &stack->gameObject());
    EXPECT_EQ(passenger->transform().Position(), glm::vec3(2.5f, 0, 1.5f) + offsets[i]);
  }
}

// E is the third token of the second text line and # the second, which makes them Exit_2_2 and
// Block_1_2. The checks for absent components matter as much as those for present ones, since an
// obstacle on the exit would bar the way out.
TEST_F(LevelFileTest, ExitBlockedAndHoleCellsCarryTheirMarkersOnly) {
  scene_.Instantiate(*Expand(kSmallLevel));
  GameObject* exit = Cell("Exit_2_2");
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->transform().Position(), glm::vec3(2.5f, 0, 2.5f));
  EXPECT_NE(exit->GetComponent<GridExitComponent>(), nullptr);
  EXPECT_EQ(exit->GetComponent<ItemContainer>(), nullptr);
  EXPECT_EQ(exit->GetComponent<NavMeshObstacle>(), nullptr) << "passengers may walk over an exit";

  GameObject* block = Cell("Block_1_2");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetComponent<GridBlockComponent>()->GetGridPos(), GridPosition(1, 2));
  EXPECT_NE(block->GetComponent<NavMeshObstacle>(), nullptr);
  EXPECT_EQ(block->GetComponent<ItemContainer>(), nullptr);

  // The hole is the last token of the top line, column 2, row 3. Searching by position instead of
  // by name catches an object of any kind placed there.
  for (GameObject* child : scene_.Find("Small/Board")->Children())
    EXPECT_NE(WorldToGrid(child->transform().Position(), {1, 1}), GridPosition(2, 3)) << child->Name();
}

// The second step leaves out ColorRequired, which must then read as false. Steps and labels keep
// the order of the file.
TEST_F(LevelFileTest, TutorialGetsAHandlerCanvasAndOneHintLabelPerStep) {
  const char* text = R"({
    "name": "Small",
    "handler": {"ItemTypes": 3},
    "rows": ["F F"],
    "tutorial": {"steps": [
      {"hint": "Tap the blue ones", "ColorRequired": true, "Color": "Color2_Blue"},
      {"hint": "Anything goes"}]}
  })";
  scene_.Instantiate(*Expand(text));
  auto* tutorial = scene_.Find("Small/Tutorial")->GetComponent<TutorialHandler>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->TutorialCanvas.Get(), scene_.Find("Small/Tutorial/Canvas"));
  ASSERT_EQ(tutorial->TutorialSteps.size(), 2u);
  const auto& first = tutorial->TutorialSteps[0];
  EXPECT_TRUE(first.ColorRequired);
  EXPECT_EQ(first.Color, ItemTypesEnum::Color2_Blue);
  // Asserted because the next line goes through the reference.
  ASSERT_TRUE(first.UI);
  EXPECT_EQ(first.UI->GetComponentInChildren<Text>(true)->Content, "Tap the blue ones");
  EXPECT_FALSE(tutorial->TutorialSteps[1].ColorRequired);
  EXPECT_EQ(tutorial->TutorialSteps[1].UI->GetComponentInChildren<Text>(true)->Content, "Anything goes");
}

// The tutorial object exists only when the file has a "tutorial" key, and looking up a path that
// leads nowhere gives null.
TEST_F(LevelFileTest, LevelWithoutTutorialHasNoTutorialObject) {
  scene_.Instantiate(*Expand(kSmallLevel));
  EXPECT_EQ(scene_.Find("Small/Tutorial"), nullptr);
}

// One bad level and the message it must produce. The field what becomes part of the test's name,
// so it must be unique and made of letters, digits and underscores. The field text is a
// std::string because some cases are put together at run time, and message leaves out the path,
// which the test adds.
struct ErrorCase {
  const char* what;
  std::string text;
  const char* message;
};

// "F F ... F": a front row of `columns` stacks.
std::string FrontRowOf(int columns) {
  // Starts with one F and adds the others with a space in front, so there is no space at the end:
  // 3 columns give "F F F". Any count below 1 still gives a single F.
  std::string row = "F";
  for (int i = 1; i < columns; ++i) row += " F";
  return row;
}

// Needs no harness or scene, since these cases never get past reading.
class LevelFileErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Goes through a real file instead of parsed JSON, because the cases with broken JSON and numbers
// out of range can only arise while text is being read.
TEST_P(LevelFileErrorTest, BadLevelIsRefusedWithFileAndPlace) {
  const ErrorCase& c = GetParam();
  ScratchDir dir;
  const auto file = dir / "03.json";
  ScratchDir::Write(file, c.text);
  LevelFile level;
  DataErrors errors;
  EXPECT_FALSE(LevelFile::Read(file, level, errors));
  // Each message begins with the path of the file, so the expected text is built from the scratch
  // path at run time.
  const std::string expected = file.string() + ": " + c.message;
  // Looks for the one exact message among all those reported, so a case still passes if the same
  // level causes further errors.
  EXPECT_NE(std::find(errors.Messages().begin(), errors.Messages().end(), expected), errors.Messages().end())
      << "expected: " << expected << "\ngot:\n" << errors.Joined();
}

INSTANTIATE_TEST_SUITE_P(
    Errors, LevelFileErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownTopKey", R"({"name": "L", "rows": ["F"], "colours": 3})", "unknown key 'colours'"},
        ErrorCase{"UnknownHandlerKey", R"({"name": "L", "handler": {"Movs": 3}, "rows": ["F"]})",
                  "handler: unknown key 'Movs'"},
        ErrorCase{"HandlerValueOfWrongType", R"({"name": "L", "handler": {"Moves": "many"}, "rows": ["F"]})",
                  "handler, field 'Moves': expected an integer"},
        ErrorCase{"UnknownTutorialKey", R"({"name": "L", "rows": ["F"], "tutorial": {"stesp": []}})",
                  "tutorial: unknown key 'stesp'"},
        ErrorCase{"UnknownStepKey", R"({"name": "L", "rows": ["F"], "tutorial": {"steps": [{"Hint": "x"}]}})",
                  "tutorial step 1: unknown key 'Hint'"},
        ErrorCase{"UnknownToken", R"({"name": "L", "rows": ["S S S", "S S X", "F F F"]})",
                  "row 2, column 3: unknown token 'X'"},
        ErrorCase{"DigitOutsideOneToSix", R"({"name": "L", "rows": ["S7 S", "F F"]})",
                  "row 1, column 1: unknown token 'S7'"},
        ErrorCase{"RowsOfDifferentLength", R"({"name": "L", "rows": ["S S S", "S S", "F F F"]})",
                  "row 2: 2 cells, but row 1 has 3"},
        ErrorCase{"PrePlacedColourOutsideItemTypes",
                  R"({"name": "L", "handler": {"ItemTypes": 3}, "rows": ["S S4", "F F"]})",
                  "row 1, column 2: colour Color4_Red outside ItemTypes 3"},
        ErrorCase{"BusColourOutsideItemTypes",
                  R"({"name": "L", "handler": {"ItemTypes": 3, "BusList": ["Color1_Pink", "Color6_X"]},
                      "rows": ["F"]})",
                  "handler, field 'BusList[1]': colour Color6_X outside ItemTypes 3"},
        ErrorCase{"RefillColourOutsideItemTypes",
                  R"({"name": "L", "rows": ["F"],
                      "handler": {"ItemTypes": 4, "PreStacksList": [{"ItemType": "Color5_Purple", "Count": 1}]}})",
                  "handler, field 'PreStacksList[0].ItemType': colour Color5_Purple outside ItemTypes 4"},
        ErrorCase{"TutorialColourOutsideItemTypes",
                  R"({"name": "L", "handler": {"ItemTypes": 3}, "rows": ["F"],
                      "tutorial": {"steps": [{"ColorRequired": true, "Color": "Color5_Purple"}]}})",
                  "tutorial step 1, field 'Color': colour Color5_Purple outside ItemTypes 3"},
        ErrorCase{"TooFewColours", R"({"name": "L", "handler": {"ItemTypes": 2}, "rows": ["F"]})",
                  "handler, field 'ItemTypes': 2 colours; a level plays 3 to 6"},
        ErrorCase{"MissingRows", R"({"name": "L"})", "key 'rows': missing"},
        ErrorCase{"MissingName", R"({"rows": ["F"]})", "key 'name': expected a non-empty string without '/'"},
        ErrorCase{"BadJson", "{\"name\": \"L\",\n \"rows\": [\"F\",]}", "not valid JSON at line 2, column 15"},
        ErrorCase{"NumberOutOfRangeAsTheWholeFile", "1e400", "number out of range at line 1, column 1"},
        ErrorCase{"NumberOutOfRangeInAField", "{\"name\": \"L\",\n \"handler\": {\"Moves\": -1e999}, \"rows\": [\"F\"]}",
                  "number out of range at line 2, column 23"},
        // It read as -1.
        ErrorCase{"MovesBeyondTheSignedRange",
                  R"({"name": "L", "handler": {"Moves": 18446744073709551615}, "rows": ["F"]})",
                  "handler, field 'Moves': integer out of range"},
        ErrorCase{"NameLongerThanTheLimit", R"({"name": ")" + std::string(LevelFile::kMaxNameBytes + 1, 'n') +
                                                R"(", "rows": ["F"]})",
                  "key 'name': 101 bytes; a name has at most 100"},
        // It became pink and locked the board: the bot made no tap for two minutes.
        ErrorCase{"RequiredColourNotNamed",
                  R"({"name": "L", "rows": ["F"], "tutorial": {"steps": [{"hint": "Tap", "ColorRequired": true}]}})",
                  "tutorial step 1: 'ColorRequired' is true but no 'Color' names the colour"},
        ErrorCase{"BoardWiderThanTheGameLoads", R"({"name": "L", "rows": [")" + FrontRowOf(65) + R"("]})",
                  "key 'rows': a board of 65 x 1 cells; the largest the game loads is 64 x 100 (columns x rows, supply rows included)"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.what); });

// Values that play as the level handler, the refill and the pick rules define them, however
// odd: check warns of them, the loader takes them.
class LevelFileOddValueTest : public ::testing::TestWithParam<const char*> {};

// Checks only that the level is accepted without an error; what was stored is not compared.
TEST_P(LevelFileOddValueTest, Loads) {
  LevelFile level;
  DataErrors errors;
  EXPECT_TRUE(LevelFile::Parse(json::parse(GetParam()), "odd.json", level, errors)) << errors.Joined();
}

// Covers zero moves, negative amounts, a Groups pair whose first number is larger than its second,
// the lowest 32-bit integer, a board without front stacks, one whose front stacks are all empty,
// and supply stacks mixed with ordinary ones in a row. With no name function given, the cases are
// numbered by position, so inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Values, LevelFileOddValueTest,
    ::testing::Values(R"({"name": "L", "handler": {"Moves": 0}, "rows": ["F"]})",
                      R"({"name": "L", "handler": {"ObjectiveAmount": -4}, "rows": ["F"]})",
                      R"({"name": "L", "handler": {"Groups": [4, 2]}, "rows": ["F"]})",
                      R"({"name": "L", "handler": {"Groups": [-2147483648, 3]}, "rows": ["F"]})",
                      R"({"name": "L", "handler": {"newGroupCount": -1}, "rows": ["F"]})",
                      R"({"name": "L", "rows": ["F"], "handler": {"PreStacksList": [{"ItemType": "Color1_Pink", "Count": -2}]}})",
                      R"({"name": "L", "rows": ["S S", "FO FO"]})",
                      R"({"name": "L", "rows": ["S S", "S S"]})",
                      R"({"name": "L", "rows": ["~ S", "S ~", "F F"]})"));

// Each used to crash or hang the loader: the copy of a deep value overflowed the stack, and a
// long board took minutes to set up.
TEST(LevelFileLimitTest, DeeplyNestedValueIsRefusedWithItsPlace) {
  // Kept on a single line so that its length gives the column: bracket k stands at prefix.size() +
  // k. The expected column is therefore that of bracket 63, which is kMaxJsonDepth - 1.
  const std::string prefix = R"({"name": "L", "rows": ["F"], "handler": {"Moves": )";
  ScratchDir dir;
  // The brackets are closed again and the objects completed, so depth is the only thing wrong with
  // the file.
  ScratchDir::Write(dir / "deep.json", prefix + std::string(200000, '[') + std::string(200000, ']') + "}}");
  LevelFile level;
  DataErrors errors;
  EXPECT_FALSE(LevelFile::Read(dir / "deep.json", level, errors));
  // The two objects around it are levels too: the 63rd bracket opens level 65.
  EXPECT_EQ(errors.Joined(), (dir / "deep.json").string() + ": nested deeper than 64 levels at line 1, column " +
                                 std::to_string(prefix.size() + kMaxJsonDepth - 1));
}

TEST(LevelFileLimitTest, BoardLongerThanAPhoneIsRefusedWithItsSizeAndTheLimit) {
  // 999 rows and the front row make 1000. The width of 7 is well within the limit, so only the
  // height can cause the refusal.
  json rows = json::array();
  for (int i = 0; i < 999; ++i) rows.push_back("S S S S S S S");
  rows.push_back("F F F F F F F");
  LevelFile level;
  DataErrors errors;
  EXPECT_FALSE(LevelFile::Parse(json{{"name", "L"}, {"rows", rows}}, "long.json", level, errors));
  // Compares the whole joined text, so the size must be the only error reported for the board.
  EXPECT_EQ(errors.Joined(), "long.json: key 'rows': a board of 7 x 1000 cells; the largest the game loads is 64 x 100 "
                             "(columns x rows, supply rows included)");
}

// The counterpart of the two refusals by size: a board at both limits at once is still accepted.
TEST(LevelFileLimitTest, LargestBoardLoads) {
  json rows = json::array();
  std::string row = "~", front = "F";
  // Starts at 1 because both strings already hold their first token, which gives exactly
  // kMaxColumns tokens. The leading ~ puts a supply stack in each row but the front one, and those
  // rows count towards the height as well.
  for (int i = 1; i < LevelFile::kMaxColumns; ++i) {
    row += " S";
    front += " F";
  }
  // One row fewer than the limit, as the front row added next completes it.
  for (int i = 0; i < LevelFile::kMaxRows - 1; ++i) rows.push_back(row);
  rows.push_back(front);
  LevelFile level;
  DataErrors errors;
  EXPECT_TRUE(LevelFile::Parse(json{{"name", "L"}, {"rows", rows}}, "largest.json", level, errors)) << errors.Joined();
  EXPECT_EQ(level.Width(), LevelFile::kMaxColumns);
  EXPECT_EQ(level.Height(), LevelFile::kMaxRows);
}

// The name is the path below the data directory without its extension, and deeper folders stay
// part of it. The test creates none of these paths, so the result must come from the paths alone.
TEST(LevelFileLoaderTest, TemplatesAreNamedByTheirPathUnderTheDataDirectory) {
  EXPECT_EQ(LevelFileLoader::TemplateName("/data/levels", "/data/levels/first/01.json"), "first/01");
  EXPECT_EQ(LevelFileLoader::TemplateName("/data/levels", "/data/levels/looping/hard/10.json"), "looping/hard/10");
}

}  // namespace
}  // namespace curbside
