/*
 * Pins down how a world position becomes a grid cell. The first tests call the conversion directly
 * with an explicit cell size; the later ones go through a component on a scene object, which takes
 * the size from the live ResourceManager or uses 1 without one. World x and z become the cell's x
 * and y.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "board/GridExitComponent.h"
#include "board/GridPosition.h"
#include "board/ResourceManager.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

struct ConversionCase {
  glm::vec3 world;
  glm::vec2 offset;
  GridPosition cell;
};

TEST(WorldToGrid, RoundsDownWithASmallBiasTowardsTheUpperCell) {
  const ConversionCase cases[] = {
      {{2.99995f, 0.0f, 0.0f}, {1.0f, 1.0f}, {3, 0}},  // within the bias of the border: upper cell
      {{2.9998f, 0.0f, 0.0f}, {1.0f, 1.0f}, {2, 0}},   // beyond the bias: lower cell
      {{-0.5f, 0.0f, -0.5f}, {1.0f, 1.0f}, {-1, -1}},  // towards minus infinity, not towards zero
      {{3.0f, 0.7f, 4.5f}, {2.0f, 1.5f}, {1, 3}},      // height ignored, z divided by offset.y
      {{0.0f, 9.0f, 0.0f}, {1.0f, 1.0f}, {0, 0}},
  };
  // The fourth case divides each axis by its own size: 3.0 / 2.0 = 1.5 gives 1, and 4.5 / 1.5
  // gives 3.
  for (const auto& c : cases) {
    EXPECT_EQ(WorldToGrid(c.world, c.offset), c.cell) << c.world.x << ", " << c.world.z;
  }
}

TEST(WorldToGrid, ClampsUnrepresentableCellsInsteadOfOverflowing) {
  EXPECT_EQ(WorldToGrid({1e12f, 0.0f, -1e12f}, {1.0f, 1.0f}), GridPosition(INT32_MAX, INT32_MIN));
  // A zero size makes the quotient infinite, which clamps like any other value that is too large.
  EXPECT_EQ(WorldToGrid({1.0f, 0.0f, 1.0f}, {0.0f, 0.0f}), GridPosition(INT32_MAX, INT32_MAX));
  EXPECT_EQ(WorldToGrid({0.0f, 0.0f, NAN}, {1.0f, 1.0f}), GridPosition(0, 0));
}

TEST(GridPos, UsesTheLiveManagersCellSizeAndOneWithoutAManager) {
  testing::GameHarness h;
  Scene& scene = h.NewScene();
  GameObject* object = scene.CreateGameObject("Exit");
  object->transform().SetPosition({3.0f, 0.7f, 4.5f});
  auto* exit = object->AddComponent<GridExitComponent>();
  EXPECT_EQ(exit->GetGridPos(), GridPosition(3, 4));

  auto* manager = scene.CreateGameObject("Resources")->AddComponent<ResourceManager>();
  manager->GridOffset = {2.0f, 1.5f};
  // The component was created before the manager, yet it follows the new size, so the size must
  // not be cached.
  EXPECT_EQ(exit->GetGridPos(), GridPosition(1, 3));

  // Computed at each call: a moved object is in its new cell at once.
  object->transform().SetPosition({-0.1f, 0.0f, 0.0f});
  // -0.1 / 2.0 is -0.05, which rounds down to -1.
  EXPECT_EQ(exit->GetGridPos(), GridPosition(-1, 0));
}

TEST(GridPos, ReadsAZeroCellSizeAsOneAfterTheManagerReportsIt) {
  testing::GameHarness h;
  Scene& scene = h.NewScene();
  ObjectTemplate tpl;
  tpl.name = "Resources";
  tpl.components.push_back({"ResourceManager", {{"GridOffset", {0.0, 2.0}}}});
  scene.Instantiate(h.E().Templates().Add("Resources", tpl));
  EXPECT_TRUE(h.log->Contains(LogLevel::Error,
                              "ResourceManager.GridOffset (0, 2) needs two non-zero sizes: cells of 1 world unit are "
                              "used on that axis"))
      << ::testing::PrintToString(h.log->Texts());

  GameObject* object = scene.CreateGameObject("Exit");
  object->transform().SetPosition({3.5f, 0.0f, 4.5f});
  // Only the zero axis falls back: x is 3.5 / 1 = 3, while z keeps its size, 4.5 / 2 = 2.25,
  // giving 2.
  EXPECT_EQ(object->AddComponent<GridExitComponent>()->GetGridPos(), GridPosition(3, 2));
}

}  // namespace
}  // namespace curbside
