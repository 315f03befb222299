#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "rules/RulesTypes.h"

namespace curbside::rules {

// A level as its file describes it (format in levels/README.md), in plain values: what the model
// needs to set the level up. The handler fields keep the level handler's defaults when a file
// leaves them out.
struct LevelSpec {
  // One token of the rows: S F ~ O FO E # . with an optional colour digit after S, F or ~.
  struct Cell {
    enum class Kind : std::uint8_t { Stack, Exit, Blocked, Hole };
    Kind kind = Kind::Hole;
    bool front = false;      // a stack of the front row
    bool offScreen = false;  // a supply entry: its colour is queued for its column
    bool empty = false;      // a stack without passengers
    Colour preplaced = kNoColour;

    // The cell a token stands for; none for an unknown token.
    static std::optional<Cell> FromToken(std::string_view token);
    bool IsStack() const { return kind == Kind::Stack; }
  };
  struct PreStack {
    Colour colour = 0;
    std::int32_t count = 0;
  };
  struct TutorialStep {
    bool colourRequired = false;
    Colour colour = 0;
  };

  // The level handler's defaults.
  static constexpr std::int32_t kDefaultItemTypes = 4;
  static constexpr std::int32_t kDefaultMoves = 50;
  static constexpr std::int32_t kDefaultObjective = 500;
  static constexpr std::int32_t kDefaultGroupsMin = 2;
  static constexpr std::int32_t kDefaultGroupsMax = 5;
  static constexpr std::int32_t kDefaultNewGroupCount = 2;

  std::string name;
  std::int32_t itemTypes = kDefaultItemTypes;
  std::int32_t moves = kDefaultMoves;
  std::int32_t objectiveAmount = kDefaultObjective;
  std::int32_t groupsMin = kDefaultGroupsMin;
  std::int32_t groupsMax = kDefaultGroupsMax;  // runs are drawn in [groupsMin, groupsMax)
  std::int32_t newGroupCount = kDefaultNewGroupCount;
  std::vector<Colour> busList;
  std::vector<PreStack> preStacks;
  int width = 0;
  int height = 0;
  std::vector<Cell> cells;  // y * width + x; y = 0 is the front row (the last row string)
  bool hasTutorial = false;
  std::vector<TutorialStep> tutorial;

  const Cell& At(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }

  // Reads a level file's text. Empty on success, else the first fault found ("rows: row 2,
  // column 3: unknown token 'X'"). The full checks of a level file are `curbside check`'s; this
  // refuses what the model cannot hold (a board above 12 x 20, colours outside the level's).
  static std::string Read(std::string_view jsonText, LevelSpec& out);
  // The same from the file's JSON.
  static std::string FromJson(const nlohmann::json& data, LevelSpec& out);
};

}  // namespace curbside::rules
