/*
 * Checks how sorting orders are derived from depth: the authored order, plus an offset, plus a
 * thousand for each unit towards negative z. Sprites are spawned from JSON and ordered on
 * creation, and dynamic ones again as frames run. The authored order has to be kept apart from the
 * computed one, or repeated updates would add up.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "DeviceTestScene.h"
#include "device/CustomSpriteOrder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"

namespace curbside {
namespace {

class SpriteOrder : public test::DeviceTest {
 protected:
  // One object at depth z with the orderer and a sprite of the given authored order.
  SpriteRenderer* SpriteAt(float z, int order, const std::string& orderFields = "") {
    // std::to_string writes six decimals, so a depth such as -0.0004 reaches the JSON unharmed.
    // Extra fields must begin with a comma.
    GameObject* o = Spawn(R"({"name": "Sign", "position": [0, 0, )" + std::to_string(z) +
                          R"(], "components": [{"type": "CustomSpriteOrder")" + orderFields +
                          R"(}, {"type": "SpriteRenderer", "SortingOrder": )" + std::to_string(order) + "}]}");
    return o->GetComponent<SpriteRenderer>();
  }
};

TEST_F(SpriteOrder, OrderRisesByOneForEveryThousandthOfAUnitTowardsTheFront) {
  struct Case {
    float z;
    int authored;
    int offset;
    int expected;
  } cases[] = {
      {0.0004f, 5, 0, 5}, {-0.0004f, 5, 0, 6}, {-2.0f, 5, 0, 2005},
      {-0.003f, 0, 0, 3}, {1.5f, 2, 10, -1488}, {0.0f, -4, 0, -4},
  };
  // The depth part is -z * 1000 rounded up: z = -0.0004 gives 0.4 and so 1, while z = 0.0004 gives
  // -0.4 and so 0. With an offset, z = 1.5 gives 2 + 10 - 1500 = -1488.
  for (const Case& c : cases) {
    SpriteRenderer* sprite = SpriteAt(c.z, c.authored, R"(, "SortOrderOffset": )" + std::to_string(c.offset));
    EXPECT_EQ(sprite->SortingOrder, c.expected) << "z " << c.z << ", authored " << c.authored << ", offset " << c.offset;
  }
}

TEST_F(SpriteOrder, OrdersFarOutsideTheIntegerRangeSaturate) {
  // 1e9 units make a depth part of 1e12, far beyond 32 bits, so the result must stop at the limit
  // and not wrap round.
  EXPECT_EQ(CustomSpriteOrder::OrderAt(5, -1e9f, 0), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(CustomSpriteOrder::OrderAt(-5, 1e9f, -100), std::numeric_limits<std::int32_t>::min());
}

TEST_F(SpriteOrder, StaticOrdersStayPutAndDynamicOrdersFollowTheDepth) {
  SpriteRenderer* fixed = SpriteAt(0.0f, 5);
  SpriteRenderer* moving = SpriteAt(0.0f, 5, R"(, "Dynamic": true)");
  h_.Frames(1);
  fixed->transform().SetPosition({0, 0, -1});
  moving->transform().SetPosition({0, 0, -1});
  // Two frames, so that adding to the last computed order would show as 2005 in place of 1005.
  h_.Frames(2);
  EXPECT_EQ(fixed->SortingOrder, 5);
  EXPECT_EQ(moving->SortingOrder, 1005) << "from the authored order, not the last computed one";
}

TEST_F(SpriteOrder, ChildDepthsAndTextLabelsAreOrderedWhenCreated) {
  const std::string tree = R"({"name": "Board", "position": [0, 0, 1], "components": [{"type": "CustomSpriteOrder", "UseChildZ": USE, "Dynamic": true}],
      "children": [
        {"name": "Front", "position": [0, 0, -1.5], "components": [{"type": "SpriteRenderer", "SortingOrder": 1}]},
        {"name": "Back", "position": [0, 0, 1], "active": false, "components": [{"type": "SpriteRenderer", "SortingOrder": 1}]},
        {"name": "Caption", "position": [0, 0, -2], "components": [{"type": "WorldText", "SortingOrder": 3}]}]})";
  struct Case {
    const char* useChildZ;
    int front, back, caption;
  } cases[] = {{"true", 501, -1999, 1003}, {"false", -999, -999, -997}};
  // Child positions are relative to the board at z = 1. With child depths Front lies at 1 - 1.5 =
  // -0.5, giving 1 + 500 = 501; without them the board's own depth counts for all, giving 1 - 1000
  // = -999.
  for (const Case& c : cases) {
    std::string json = tree;
    // The search is case-sensitive, so it finds the placeholder and not the field name UseChildZ.
    json.replace(json.find("USE"), 3, c.useChildZ);
    GameObject* board = Spawn(json);
    h_.Frames(1);
    EXPECT_EQ(board->Children()[0]->GetComponent<SpriteRenderer>()->SortingOrder, c.front) << c.useChildZ;
    EXPECT_EQ(board->Children()[1]->GetComponent<SpriteRenderer>()->SortingOrder, c.back)
        << c.useChildZ << ": inactive sprites count too";
    auto* caption = board->Children()[2]->GetComponent<WorldText>();
    EXPECT_EQ(caption->SortingOrder, c.caption) << c.useChildZ;
    caption->transform().SetPosition({0, 0, 5});
    h_.Frames(1);
    EXPECT_EQ(caption->SortingOrder, c.caption) << "text labels are ordered once";
  }
}

TEST_F(SpriteOrder, DestroyedSpriteIsSkippedAndTheOthersKeepTheirAuthoredOrders) {
  GameObject* row = Spawn(R"({"name": "Row", "components": [{"type": "CustomSpriteOrder", "UseChildZ": true, "Dynamic": true}],
      "children": [
        {"name": "A", "components": [{"type": "SpriteRenderer", "SortingOrder": 1}]},
        {"name": "B", "components": [{"type": "SpriteRenderer", "SortingOrder": 7}]}]})");
  GameObject* b = row->Children()[1];
  ActiveScene().Destroy(row->Children()[0]);
  h_.Frames(1);
  b->transform().SetPosition({0, 0, -0.01f});
  h_.Frames(1);
  // 7 + 10 = 17. If the destroyed sprite's authored order had passed to B, this would be 11.
  EXPECT_EQ(b->GetComponent<SpriteRenderer>()->SortingOrder, 17);
}

}  // namespace
}  // namespace curbside
