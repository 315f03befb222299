#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "board/LevelFile.h"
#include "platform/data/ObjectTemplate.h"

namespace curbside {

// Expands a checked level file into the level template that the level loader instantiates:
//   NAME (tag "Level"; LevelHandler with the file's handler fields)
//     Board
//       Stack_X_Y  (layer = stack layer; ItemContainer, BoxCollider, NavMeshObstacle; Tile;
//                   four passengers in a 2 x 2 square unless the stack is empty)
//       Exit_X_Y   (GridExitComponent)       Block_X_Y (GridBlockComponent, NavMeshObstacle)
//     Tutorial     (TutorialHandler) / Canvas / Hint1, Hint2 ... (one label per step)
// Cell (x, y) stands at world (x + 0.5, 0, y + 0.5).
class LevelTemplateBuilder {
 public:
  struct Context {
    const ObjectTemplate* passenger = nullptr;  // copied into every filled stack; not owned, required
    int stackLayer = 0;                         // [Limit: 0..31] the layer the tap ray hits
  };

  static constexpr float kPassengerOffset = 0.25f;  // [Units: world units] from the cell centre on x and z
  static constexpr int kPassengersPerStack = 4;

  static ObjectTemplate Build(const LevelFile& level, const Context& context);
  // [Units: world units] centre of grid cell (x, y) on the floor.
  static glm::vec3 CellCentre(int x, int y) { return {x + 0.5f, 0.0f, y + 0.5f}; }

 private:
  explicit LevelTemplateBuilder(const LevelFile& level, const Context& context) : level_(level), context_(context) {}

  ObjectTemplate Root() const;
  ObjectTemplate Board() const;
  ObjectTemplate Stack(const LevelCell& cell, int x, int y) const;
  ObjectTemplate Passenger(int index, float dx, float dz) const;
  ObjectTemplate Exit(int x, int y) const;
  ObjectTemplate Blocked(int x, int y) const;
  ObjectTemplate Tutorial(const std::string& rootName) const;
  ObjectTemplate Hint(const LevelFile::TutorialStep& step, int number) const;
  ObjectTemplate Pointer() const;  // the tutorial's pointing hand (TutorialPointer)
  ObjectTemplate Node(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) const;
  // A cell's ground piece: `mesh` (a procedural mesh whose top is at the cell's floor) in `color`.
  ObjectTemplate Tile(const char* materialName, glm::vec4 color, const char* mesh) const;

  const LevelFile& level_;
  const Context& context_;
};

}  // namespace curbside
