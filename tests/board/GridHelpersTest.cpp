#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <unordered_set>

#include "BoardFixture.h"
#include "platform/core/Random.h"

namespace curbside {
namespace {

using testing::BoardFixture;
using GridItem = GridHelpers::GridItem;
using enum ItemTypesEnum;

std::vector<GridPosition> Positions(const std::vector<GridItem*>& items) {
  std::vector<GridPosition> out;
  for (const GridItem* item : items) out.push_back(item->Pos);
  return out;
}

// The flood fill as the plain recursive visit: the reference the iterative walk must match.
std::vector<GridItem*> RecursiveFill(GridItem& start, const std::vector<GridItem*>& grid) {
  std::vector<GridItem*> order;
  std::unordered_set<GridItem*> seen;
  std::function<void(GridItem*)> visit = [&](GridItem* c) {
    if (!seen.insert(c).second) return;
    order.push_back(c);
    for (GridItem* n : GridHelpers::GetAllNeighbors(*c, grid))
      if (n->ItemType == c->ItemType) visit(n);
  };
  visit(&start);
  return order;
}

TEST(GridHelpers, BuildGridAppendsStacksThenExitsThenBlockersWithTheirStatus) {
  BoardFixture b;
  b.Block(4, 0);
  b.Exit(3, 0);
  b.Stack(0, 0, Color2_Blue);
  b.Stack(1, 0, Color4_Red, 0);
  b.Build();

  const auto& grid = b.grid.Grid();
  ASSERT_EQ(grid.size(), 4u);
  EXPECT_EQ(Positions(grid), (std::vector<GridPosition>{{0, 0}, {1, 0}, {3, 0}, {4, 0}}));
  EXPECT_EQ(grid[0]->ItemContainer.Get(), b.stacks[0]);
  EXPECT_EQ(grid[0]->ItemType, Color2_Blue);
  EXPECT_FALSE(grid[0]->Free);
  // An empty stack has no colour but is not free.
  EXPECT_EQ(grid[1]->ItemType, None);
  EXPECT_FALSE(grid[1]->Free);
  EXPECT_FALSE(grid[1]->ExitPoint);
  EXPECT_FALSE(grid[2]->ItemContainer);
  EXPECT_TRUE(grid[2]->Free);
  EXPECT_TRUE(grid[2]->ExitPoint);
  EXPECT_EQ(grid[3]->ItemType, None);
  EXPECT_FALSE(grid[3]->Free);
  EXPECT_FALSE(grid[3]->ExitPoint);

  // A second build appends: nothing is cleared.
  b.grid.BuildGrid({b.stacks[0]}, {}, {});
  EXPECT_EQ(b.grid.Grid().size(), 5u);
  EXPECT_EQ(b.grid.GetGridItem({0, 0}), grid[0]);
}

TEST(GridHelpers, FloodFillVisitsNeighboursInDirectionOrder) {
  BoardFixture b;
  b.Stack(0, 0, Color1_Pink);
  b.Stack(0, 1, Color1_Pink);
  b.Stack(0, 2, Color1_Pink);
  b.Build();

  auto group = b.grid.GetConnectedItemsOfSameType(GridPosition{0, 1});
  ASSERT_TRUE(group.has_value());
  EXPECT_EQ(Positions(*group), (std::vector<GridPosition>{{0, 1}, {0, 2}, {0, 0}}));
}

TEST(GridHelpers, FloodFillFollowsOnlyItsOwnColour) {
  BoardFixture b;
  b.Stack(0, 0, Color1_Pink);
  b.Stack(1, 0, Color2_Blue);
  b.Stack(2, 0, Color1_Pink);  // pink, but reachable only through blue
  b.Stack(0, 1, Color1_Pink);
  b.Stack(5, 5, Color3_Yellow);
  b.Build();

  EXPECT_EQ(Positions(*b.grid.GetConnectedItemsOfSameType(GridPosition{0, 0})),
            (std::vector<GridPosition>{{0, 0}, {0, 1}}));
  EXPECT_EQ(Positions(*b.grid.GetConnectedItemsOfSameType(GridPosition{5, 5})), (std::vector<GridPosition>{{5, 5}}));
}

TEST(GridHelpers, NoneColouredFloodRunsThroughExitsBlockedCellsAndEmptiedStacks) {
  BoardFixture b;
  b.Stack(0, 0, Color2_Blue);
  b.Stack(1, 0, Color2_Blue);  // emptied below
  b.Stack(1, 1, Color2_Blue, 0);
  b.Stack(3, 0, Color2_Blue);
  b.Exit(2, 0);
  b.Block(2, 1);
  b.Exit(9, 9);  // not connected
  b.Build();
  b.grid.ChangeStatus({1, 0}, true, None);

  auto group = b.grid.GetConnectedItemsOfSameType(GridPosition{1, 0});
  ASSERT_TRUE(group.has_value());
  // From (1,0): up (1,1) empty stack; from there right (2,1) blocked; down to (2,0) exit.
  EXPECT_EQ(Positions(*group), (std::vector<GridPosition>{{1, 0}, {1, 1}, {2, 1}, {2, 0}}));
}

TEST(GridHelpers, AStackAndAnExitInOneCellAlwaysFindTheStack) {
  BoardFixture b;
  b.Exit(0, 0);
  b.Stack(0, 0, Color3_Yellow);
  b.Stack(0, 1, Color3_Yellow);
  b.Build();
  GridItem* stack = b.grid.Grid()[0];
  GridItem* exit = b.grid.Grid()[2];
  ASSERT_TRUE(exit->ExitPoint);

  EXPECT_EQ(b.grid.GetGridItem({0, 0}), stack);
  EXPECT_EQ(b.grid.GetAllNeighbors(GridPosition{0, 1}), std::vector<GridItem*>{stack});
  EXPECT_EQ(GridHelpers::GetAllNeighbors(*b.grid.Grid()[1], b.grid.Grid()), std::vector<GridItem*>{stack});

  b.grid.ChangeStatus({0, 0}, true, None);
  EXPECT_TRUE(stack->Free);
  EXPECT_EQ(stack->ItemType, None);
  EXPECT_EQ(exit->ItemType, None);
  // The exit's record is never reached, even by a None flood from its own cell.
  EXPECT_EQ(*b.grid.GetConnectedItemsOfSameType(GridPosition{0, 0}), std::vector<GridItem*>{stack});
}

TEST(GridHelpers, NeighboursComeInDirectionOrderAndFromTheGivenListOnly) {
  BoardFixture b;
  b.Block(-1, 0);
  b.Exit(1, 0);
  b.Stack(0, -1, Color1_Pink);
  b.Stack(0, 1, Color2_Blue);
  b.Stack(0, 0, Color5_Purple);
  b.Stack(0, -1, Color3_Yellow);  // a second record below the centre
  b.Build();
  const auto& g = b.grid.Grid();
  GridItem* centre = g[2];
  GridItem* pinkBelow = g[0];
  GridItem* yellowBelow = g[3];
  GridItem* exit = g[4];
  GridItem* block = g[5];

  EXPECT_EQ(b.grid.GetAllNeighbors(GridPosition{0, 0}), (std::vector<GridItem*>{g[1], pinkBelow, exit, block}));
  // Direction order whatever the list order; at each cell the record that comes first in the list.
  EXPECT_EQ(GridHelpers::GetAllNeighbors(*centre, {block, yellowBelow, pinkBelow}),
            (std::vector<GridItem*>{yellowBelow, block}));
}

TEST(GridHelpers, MissingCellsLogTheirErrorsAndChangeNothing) {
  BoardFixture b;
  b.Stack(0, 0, Color1_Pink);
  b.Build();
  b.harness.log->Clear();

  b.grid.ChangeStatus({5, 7}, true, None);
  EXPECT_EQ(b.harness.log->Texts(), std::vector<std::string>{"Item not found in grid: (5, 7)"});
  EXPECT_EQ(b.grid.Grid()[0]->ItemType, Color1_Pink);
  EXPECT_FALSE(b.grid.Grid()[0]->Free);

  b.harness.log->Clear();
  EXPECT_TRUE(b.grid.GetAllNeighbors(GridPosition{5, 7}).empty());
  EXPECT_EQ(b.grid.GetGridItem({5, 7}), nullptr);
  EXPECT_TRUE(b.harness.log->Texts().empty());

  EXPECT_FALSE(b.grid.GetConnectedItemsOfSameType(GridPosition{3, -1}).has_value());
  EXPECT_TRUE(b.harness.log->Contains(LogLevel::Error, "Start item not found in grid: (3, -1)"));
}

TEST(GridHelpers, CellsFarOutsideTheBoardWorkLikeAnyOther) {
  BoardFixture b;
  b.Stack(0, 0, Color1_Pink);
  b.Stack(100000, -100000, None, 0);
  b.Stack(100000, -99999, None, 0);
  // Beyond the int32 range the cell clamps to its end; its neighbours must not wrap around.
  b.Exit(0, 0)->transform().SetPosition({3e10f, 0.0f, 3e10f});
  b.Block(0, 0)->transform().SetPosition({-3e10f, 0.0f, -3e10f});
  b.Build();

  ASSERT_NE(b.grid.GetGridItem({100000, -100000}), nullptr);
  EXPECT_EQ(Positions(*b.grid.GetConnectedItemsOfSameType(GridPosition{100000, -100000})),
            (std::vector<GridPosition>{{100000, -100000}, {100000, -99999}}));
  EXPECT_EQ(b.grid.GetGridItem({INT32_MAX, INT32_MAX})->ExitPoint, true);
  EXPECT_TRUE(b.grid.GetAllNeighbors(GridPosition{INT32_MAX, INT32_MAX}).empty());
  EXPECT_TRUE(b.grid.GetAllNeighbors(GridPosition{INT32_MIN, INT32_MIN}).empty());
  EXPECT_EQ(b.grid.GetConnectedItemsOfSameType(GridPosition{INT32_MIN, INT32_MIN})->size(), 1u);
}

TEST(GridHelpers, IterativeFloodFillMatchesTheRecursiveVisitOnRandomBoards) {
  // Small boards with every kind of cell, colours including None, and duplicate cells, so the
  // first-record rule and None floods through exits and blockers are exercised too.
  for (int seed = 1; seed <= 120; ++seed) {
    BoardFixture b;
    Random random(seed);
    const int width = random.Range(1, 8);
    const int height = random.Range(1, 8);
    const int cells = random.Range(1, width * height * 3 / 2 + 2);
    for (int i = 0; i < cells; ++i) {
      const int x = random.Range(0, width);
      const int y = random.Range(0, height);
      switch (random.Range(0, 6)) {
        case 0: b.Exit(x, y); break;
        case 1: b.Block(x, y); break;
        case 2: b.Stack(x, y, None, 0); break;
        default: b.Stack(x, y, static_cast<ItemTypesEnum>(random.Range(0, 3))); break;
      }
    }
    b.Build();
    for (GridItem* start : b.grid.Grid()) {
      ASSERT_EQ(b.grid.GetConnectedItemsOfSameType(*start), RecursiveFill(*start, b.grid.Grid()))
          << "seed " << seed << ", start (" << start->Pos.x << ", " << start->Pos.y << ")";
    }
  }
}

TEST(GridHelpers, AGroupAsLargeAsTheWholeBoardNeedsNoDeepCallStack) {
  // 60000 cells of one colour (None): the walk goes 60000 records deep.
  BoardFixture b;
  constexpr int kRows = 300;
  constexpr int kColumns = 200;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) b.Stack(x, y, None, 0);  // emptied stacks: one object per cell
  b.Build();

  auto group = b.grid.GetConnectedItemsOfSameType(GridPosition{0, 0});
  ASSERT_TRUE(group.has_value());
  ASSERT_EQ(group->size(), static_cast<std::size_t>(kRows * kColumns));
  // Up first: the first column is walked bottom to top before anything else.
  EXPECT_EQ((*group)[kRows - 1]->Pos, GridPosition(0, kRows - 1));
  EXPECT_EQ((*group)[kRows]->Pos, GridPosition(1, kRows - 1));
}

}  // namespace
}  // namespace curbside
