/*
 * Exercises the colour-to-materials table through its lookups, its single live instance and its
 * loading from scene data. Most tests create a manager in an empty scene, fill its ItemList by
 * hand and compare returned addresses with the rows of that table. Failed lookups must return null
 * and log a precise message, so those tests clear the log first and then read it back. The last
 * two tests go through the data path instead: parse JSON, add the template, validate it and, when
 * it is valid, instantiate it.
 */
#include <gtest/gtest.h>

#include <set>

#include "board/ResourceManager.h"
#include "platform/data/DataErrors.h"
#include "platform/data/TemplateParser.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

using enum ItemTypesEnum;

// Fills in only the type and the plain material's name; the other materials keep their defaults,
// which is enough for lookups that go by type or position.
ResourceManager::ItemData Record(ItemTypesEnum type, const std::string& name) {
  ResourceManager::ItemData data;
  data.ItemType = type;
  data.Material_Customer.Name = name;
  return data;
}

class ResourceManagerTest : public ::testing::Test {
 protected:
  ResourceManager* NewManager(const std::string& name = "Resources") {
    return scene.CreateGameObject(name)->AddComponent<ResourceManager>();
  }
  // Index of a record in the table of `manager` (records are handed out by address).
  static std::size_t IndexOf(const ResourceManager& manager, const ResourceManager::ItemData* data) {
    // Pointer subtraction is defined only for an address inside this manager's own ItemList, so a
    // null result or a copied record must not be passed in.
    return static_cast<std::size_t>(data - manager.ItemList.data());
  }

  testing::GameHarness h;
  // Initialised from `h`, so it has to stay declared after it.
  Scene& scene = h.NewScene();
};

TEST_F(ResourceManagerTest, AFreshManagerHasUnitCellsAndAnEmptyTable) {
  ResourceManager* manager = NewManager();
  EXPECT_EQ(manager->GridOffset, glm::vec2(1.0f, 1.0f));
  EXPECT_TRUE(manager->ItemList.empty());
  // No frame has run yet: the manager registers itself while the component is being added.
  EXPECT_EQ(ResourceManager::Instance.Get(), manager);
}

TEST_F(ResourceManagerTest, TheNewestManagerWinsAndDestroysTheOlderOnesObject) {
  ResourceManager* first = NewManager("First");
  // Taken while the first manager is still alive; the Ref turns false once its object is
  // destroyed, whereas `first` would dangle.
  Ref<GameObject> firstObject = &first->gameObject();
  ResourceManager* second = NewManager("Second");
  EXPECT_EQ(ResourceManager::Instance.Get(), second);
  // The instance switches at once, but the older object is given a frame to be destroyed.
  h.Frames(1);
  EXPECT_FALSE(firstObject);
  EXPECT_EQ(ResourceManager::Instance.Get(), second);
  EXPECT_NE(scene.Find("Second"), nullptr);
}

TEST_F(ResourceManagerTest, GetItemByTypeFindsTheEarliestRecordAndNoneForNone) {
  ResourceManager* manager = NewManager();
  // Rows go in by enum value, so a colour's index equals its value; the extra blue then lands at
  // index 6, behind the one at 1.
  for (int c = 0; c < kColorCount; ++c) manager->ItemList.push_back(Record(static_cast<ItemTypesEnum>(c), "plain"));
  manager->ItemList.push_back(Record(Color2_Blue, "second blue"));

  ASSERT_NE(manager->GetItemByType(Color2_Blue), nullptr);
  EXPECT_EQ(IndexOf(*manager, manager->GetItemByType(Color2_Blue)), 1u);
  EXPECT_EQ(manager->GetItemByType(None), nullptr);
}

TEST_F(ResourceManagerTest, GetRandomItemDrawsOnlyAmongTheFirstMaxRecords) {
  ResourceManager* manager = NewManager();
  for (int c = 0; c < kColorCount; ++c) manager->ItemList.push_back(Record(static_cast<ItemTypesEnum>(c), "plain"));

  struct Case {
    int max;
    std::set<std::size_t> expected;
  };
  // A max of 10 exceeds the six rows and is cut down to the table size; 3 must leave rows 3 to 5
  // undrawn.
  const Case cases[] = {{10, {0, 1, 2, 3, 4, 5}}, {6, {0, 1, 2, 3, 4, 5}}, {3, {0, 1, 2}}, {1, {0}}};
  for (const auto& c : cases) {
    std::set<std::size_t> drawn;
    // With even draws, the chance that 300 of them miss a given one of six rows is (5/6)^300,
    // about 1e-24, so comparing whole sets is stable.
    for (int i = 0; i < 300; ++i) drawn.insert(IndexOf(*manager, manager->GetRandomItem(c.max)));
    EXPECT_EQ(drawn, c.expected) << "max " << c.max;
  }
}

TEST_F(ResourceManagerTest, LookupsOutsideTheTableLogAClearErrorInsteadOfCrashing) {
  ResourceManager* manager = NewManager();
  h.log->Clear();
  EXPECT_EQ(manager->GetRandomItem(4), nullptr);
  EXPECT_EQ(manager->GetItemByIndex(0), nullptr);
  EXPECT_EQ(manager->FindItemOrLog(Color5_Purple), nullptr);
  // Comparing the full list also fixes the order and shows that each failed call logs exactly
  // once.
  EXPECT_EQ(h.log->Texts(), (std::vector<std::string>{
                                "No resource record to draw: the resource table is empty",
                                "No resource record at index 0: the resource table holds 0",
                                "No resource record for colour Color5_Purple: the resource table is empty",
                            }));

  // One row separates the "table is empty" wording from that of a bad argument or a missing
  // colour.
  manager->ItemList.push_back(Record(Color1_Pink, "pink"));
  h.log->Clear();
  EXPECT_EQ(manager->GetRandomItem(0), nullptr);
  EXPECT_EQ(manager->GetItemByIndex(-1), nullptr);
  EXPECT_EQ(manager->FindItemOrLog(Color5_Purple), nullptr);
  // A hit logs nothing: four calls here leave three messages.
  EXPECT_EQ(manager->FindItemOrLog(Color1_Pink), &manager->ItemList[0]);
  EXPECT_EQ(h.log->Texts(), (std::vector<std::string>{
                                "No resource record to draw among the first 0",
                                "No resource record at index -1: the resource table holds 1",
                                "No resource record for colour Color5_Purple",
                            }));
}

TEST_F(ResourceManagerTest, FindLiveItemOrLogNamesTheColourWhenNoManagerIsLeft) {
  ResourceManager* manager = NewManager();
  manager->ItemList.push_back(Record(Color3_Yellow, "yellow"));
  EXPECT_EQ(ResourceManager::FindLiveItemOrLog(Color3_Yellow), &manager->ItemList[0]);

  // After this frame `manager` dangles, so the rest uses only the static lookup.
  scene.Destroy(&manager->gameObject());
  h.Frames(1);
  h.log->Clear();
  EXPECT_EQ(ResourceManager::FindLiveItemOrLog(Color3_Yellow), nullptr);
  EXPECT_TRUE(h.log->Contains(LogLevel::Error, "No resource manager for colour Color3_Yellow"));
}

TEST_F(ResourceManagerTest, SceneDataWritesTheTableWithInlineMaterials) {
  const auto json = nlohmann::json::parse(R"({
    "name": "Resources",
    "components": [{"type": "ResourceManager", "GridOffset": [2, 1.5], "ItemLayer": 8,
      "ItemList": [{"ItemType": "Color1_Pink",
                    "Material_Customer": {"Name": "PinkCustomer", "Color": [1, 0.4, 0.7, 1], "Highlighted": false},
                    "Material_Customer_Active": {"Name": "PinkActive", "Color": [1, 0.6, 0.8, 1], "Highlighted": true},
                    "Material_Bus": {"Name": "PinkBus"}}]}]
  })");
  ObjectTemplate tpl;
  DataErrors errors;
  ASSERT_TRUE(TemplateParser(h.E().Registry(), "scene.json").Parse(json, tpl, errors)) << errors.Joined();
  const ObjectTemplate& added = h.E().Templates().Add("Resources", tpl);
  ASSERT_TRUE(h.E().Templates().ValidateTemplate(added, errors)) << errors.Joined();

  auto* manager = scene.Instantiate(added)->GetComponent<ResourceManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GridOffset, glm::vec2(2.0f, 1.5f));
  EXPECT_EQ(manager->ItemLayer, 8u);
  ASSERT_EQ(manager->ItemList.size(), 1u);
  const auto& pink = manager->ItemList[0];
  EXPECT_EQ(pink.ItemType, Color1_Pink);
  // Compares name, colour and highlight flag together, so a field dropped in loading fails here.
  EXPECT_EQ(pink.Material_Customer, (Material{"PinkCustomer", {1.0f, 0.4f, 0.7f, 1.0f}, false}));
  EXPECT_EQ(pink.Material_Customer_Active, (Material{"PinkActive", {1.0f, 0.6f, 0.8f, 1.0f}, true}));
  EXPECT_EQ(pink.Material_Bus.Name, "PinkBus");
}

TEST_F(ResourceManagerTest, SceneDataWithAnUnknownColourNamesTheField) {
  const auto json = nlohmann::json::parse(R"({
    "name": "Resources",
    "components": [{"type": "ResourceManager", "ItemList": [{"ItemType": "Color9_Green"}]}]
  })");
  ObjectTemplate tpl;
  DataErrors errors;
  // Parsing accepts the unknown colour name; it is validation that rejects it, and its message
  // must give both the path to the field and the bad value.
  ASSERT_TRUE(TemplateParser(h.E().Registry(), "scene.json").Parse(json, tpl, errors));
  EXPECT_FALSE(h.E().Templates().ValidateTemplate(h.E().Templates().Add("Resources", tpl), errors));
  EXPECT_NE(errors.Joined().find("ItemList[0].ItemType"), std::string::npos) << errors.Joined();
  EXPECT_NE(errors.Joined().find("Color9_Green"), std::string::npos) << errors.Joined();
}

}  // namespace
}  // namespace curbside
