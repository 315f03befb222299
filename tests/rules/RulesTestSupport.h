#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/Rules.h"
#include "rules/RulesRandom.h"

namespace curbside::rules::testing {

// A level of the model from level-file JSON text; fails the test when it does not read.
inline RulesLevel LevelOf(const std::string& json, const RulesScene& scene = {}) {
  LevelSpec spec;
  const std::string error = LevelSpec::Read(json, spec);
  EXPECT_EQ(error, "");
  RulesLevel level;
  std::string built;
  EXPECT_TRUE(RulesLevel::From(spec, scene, level, built)) << built;
  return level;
}

// A random board of w x h cells (tokens S, F in the front row, some holes, exits, blocked cells,
// empty and pre-placed stacks, supply rows behind) and random handler values.
inline LevelSpec RandomSpec(RulesRandom& r) {
  LevelSpec spec;
  spec.itemTypes = r.Range(3, 7);
  spec.moves = r.Range(1, 30);
  spec.objectiveAmount = r.Range(1, 300);
  spec.groupsMin = r.Range(1, 4);
  spec.groupsMax = spec.groupsMin + r.Range(1, 4);
  spec.newGroupCount = r.Range(0, 4);
  for (int i = r.Range(0, 3); i > 0; --i) spec.busList.push_back(static_cast<Colour>(r.Range(0, spec.itemTypes)));
  for (int i = r.Range(0, 3); i > 0; --i)
    spec.preStacks.push_back({static_cast<Colour>(r.Range(0, spec.itemTypes)), r.Range(0, 4)});
  spec.width = r.Range(1, kMaxColumns + 1);
  spec.height = r.Range(1, 9);
  const int supplyRows = r.Range(0, 3);
  spec.height = std::min(kMaxRows, spec.height + supplyRows);
  for (int y = 0; y < spec.height; ++y) {
    for (int x = 0; x < spec.width; ++x) {
      LevelSpec::Cell c;
      const int roll = r.Range(0, 100);
      c.kind = LevelSpec::Cell::Kind::Stack;
      if (y >= spec.height - supplyRows) {
        c.offScreen = true;
      } else if (roll < 6) {
        c.kind = LevelSpec::Cell::Kind::Hole;
      } else if (roll < 10) {
        c.kind = LevelSpec::Cell::Kind::Blocked;
      } else if (roll < 13) {
        c.kind = LevelSpec::Cell::Kind::Exit;
      } else if (roll < 16) {
        c.empty = true;
      }
      if (c.IsStack() && !c.empty && r.Range(0, 10) == 0) c.preplaced = static_cast<Colour>(r.Range(0, spec.itemTypes));
      c.front = y == 0 && c.IsStack() && !c.offScreen;
      spec.cells.push_back(c);
    }
  }
  if (r.Range(0, 4) == 0) {
    spec.hasTutorial = true;
    for (int i = r.Range(0, 3); i > 0; --i)
      spec.tutorial.push_back({r.Range(0, 2) == 1, static_cast<Colour>(r.Range(0, spec.itemTypes))});
  }
  return spec;
}

}  // namespace curbside::rules::testing
