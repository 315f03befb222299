#include "board/LevelTemplateBuilder.h"

#include <nlohmann/json.hpp>

#include "framework/Tag.h"

namespace curbside {

namespace {

using nlohmann::json;

json Vec(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }
json Vec(glm::vec4 v) { return json::array({v.x, v.y, v.z, v.w}); }

ComponentData MakeComponent(const std::string& type, json fields = json::object()) { return {type, std::move(fields)}; }

std::string CellName(const char* kind, int x, int y) {
  return std::string(kind) + "_" + std::to_string(x) + "_" + std::to_string(y);
}

// A unit box standing on the floor of the cell: what taps hit.
json CellBox() { return {{"Center", Vec(glm::vec3(0.0f, 0.5f, 0.0f))}, {"Size", Vec(glm::vec3(1.0f))}}; }
// What walkers go around. The navmesh widens every obstacle by its agent radius (0.2 each side),
// so 0.7 closes the board 1.1 wide a cell: no gap between neighbours, and an opened cell is a
// walkway 0.9 wide. A full cell would pinch a walkway to 0.6 and corners to nothing.
json ObstacleBox() { return {{"Center", Vec(glm::vec3(0.0f, 0.5f, 0.0f))}, {"Size", Vec(glm::vec3(0.7f, 1.0f, 0.7f))}}; }

constexpr glm::vec4 kStackTile{0.78f, 0.80f, 0.86f, 1.0f};
constexpr glm::vec4 kFrontTile{0.96f, 0.88f, 0.62f, 1.0f};  // the row that leads off the board
constexpr glm::vec4 kExitTile{0.55f, 0.84f, 0.56f, 1.0f};
constexpr glm::vec4 kBlock{0.36f, 0.38f, 0.44f, 1.0f};
constexpr glm::vec4 kHintBack{0.08f, 0.10f, 0.18f, 0.78f};
constexpr glm::vec4 kHandSkin{1.0f, 0.87f, 0.74f, 1.0f};

}  // namespace

ObjectTemplate LevelTemplateBuilder::Build(const LevelFile& level, const Context& context) {
  return LevelTemplateBuilder(level, context).Root();
}

ObjectTemplate LevelTemplateBuilder::Node(const std::string& name, glm::vec3 position) const {
  ObjectTemplate node;
  node.name = name;
  node.position = position;
  node.sourceFile = level_.File();
  return node;
}

ObjectTemplate LevelTemplateBuilder::Root() const {
  ObjectTemplate root = Node(level_.Name());
  root.tag = Tag::Level;
  root.components.push_back(MakeComponent("LevelHandler", level_.Handler()));
  root.children.push_back(Board());
  if (level_.HasTutorial()) root.children.push_back(Tutorial(root.name));
  return root;
}

ObjectTemplate LevelTemplateBuilder::Board() const {
  ObjectTemplate board = Node("Board");
  board.tag = Tag::Grid;
  // Front row first, so the objects list in the order the set-up sorts them anyway.
  for (int y = 0; y < level_.Height(); ++y) {
    for (int x = 0; x < level_.Width(); ++x) {
      const LevelCell& cell = level_.At(x, y);
      switch (cell.kind) {
        case LevelCell::Kind::Stack: board.children.push_back(Stack(cell, x, y)); break;
        case LevelCell::Kind::Exit: board.children.push_back(Exit(x, y)); break;
        case LevelCell::Kind::Blocked: board.children.push_back(Blocked(x, y)); break;
        case LevelCell::Kind::Hole: break;
      }
    }
  }
  return board;
}

ObjectTemplate LevelTemplateBuilder::Stack(const LevelCell& cell, int x, int y) const {
  ObjectTemplate stack = Node(CellName("Stack", x, y), CellCentre(x, y));
  stack.layer = context_.stackLayer;
  json fields = json::object();
  if (cell.front) fields["ExitGroup"] = true;
  if (cell.offScreen) fields["OffScreen"] = true;
  if (cell.preplaced) {
    fields["PrePlaced"] = true;
    fields["PrePlacedItemType"] = std::string(EnumName(*cell.preplaced));
  }
  stack.components.push_back(MakeComponent("ItemContainer", std::move(fields)));
  stack.components.push_back(MakeComponent("BoxCollider", CellBox()));
  stack.components.push_back(MakeComponent("NavMeshObstacle", ObstacleBox()));
  stack.children.push_back(Tile(cell.front ? "FrontTile" : "StackTile", cell.front ? kFrontTile : kStackTile, "StackBase"));
  if (cell.empty) return stack;
  // Same order and offsets as a refill, so a fresh stack looks like a refilled one.
  const float d = kPassengerOffset;
  const float offsets[kPassengersPerStack][2] = {{-d, -d}, {-d, d}, {d, -d}, {d, d}};
  for (int i = 0; i < kPassengersPerStack; ++i) stack.children.push_back(Passenger(i, offsets[i][0], offsets[i][1]));
  return stack;
}

ObjectTemplate LevelTemplateBuilder::Passenger(int index, float dx, float dz) const {
  ObjectTemplate passenger = *context_.passenger;
  passenger.name += std::to_string(index + 1);
  passenger.position = glm::vec3(dx, 0.0f, dz);
  return passenger;
}

ObjectTemplate LevelTemplateBuilder::Exit(int x, int y) const {
  ObjectTemplate exit = Node(CellName("Exit", x, y), CellCentre(x, y));
  exit.components.push_back(MakeComponent("GridExitComponent"));
  exit.children.push_back(Tile("ExitTile", kExitTile, "ExitTile"));
  return exit;
}

ObjectTemplate LevelTemplateBuilder::Blocked(int x, int y) const {
  ObjectTemplate block = Node(CellName("Block", x, y), CellCentre(x, y));
  block.components.push_back(MakeComponent("GridBlockComponent"));
  block.components.push_back(MakeComponent("NavMeshObstacle", ObstacleBox()));
  block.children.push_back(Tile("Block", kBlock, "Barrier"));
  return block;
}

ObjectTemplate LevelTemplateBuilder::Tile(const char* materialName, glm::vec4 color, const char* mesh) const {
  ObjectTemplate tile = Node("Tile", glm::vec3(0.0f));
  json material = {{"Name", materialName}, {"Color", Vec(color)}};
  tile.components.push_back(MakeComponent("MeshRenderer", {{"Mesh", mesh}, {"material", material}}));
  return tile;
}

ObjectTemplate LevelTemplateBuilder::Tutorial(const std::string& rootName) const {
  const std::string canvasPath = rootName + "/Tutorial/Canvas";
  ObjectTemplate canvas = Node("Canvas");
  canvas.components.push_back(MakeComponent("RectTransform"));
  canvas.components.push_back(MakeComponent("Canvas", {{"SortOrder", 5}}));
  // The hints keep their size when the phone turns, as the screens do.
  canvas.components.push_back(MakeComponent("CanvasOrientationMatch"));
  json steps = json::array();
  const auto& hints = level_.TutorialSteps();
  for (std::size_t i = 0; i < hints.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    canvas.children.push_back(Hint(hints[i], number));
    steps.push_back({{"UI", canvasPath + "/Hint" + std::to_string(number)},
                     {"ColorRequired", hints[i].colorRequired},
                     {"Color", std::string(EnumName(hints[i].color))}});
  }
  canvas.children.push_back(Pointer());
  ObjectTemplate tutorial = Node("Tutorial");
  tutorial.components.push_back(
      MakeComponent("TutorialHandler", {{"TutorialCanvas", canvasPath}, {"TutorialSteps", std::move(steps)}}));
  tutorial.components.push_back(MakeComponent("TutorialPointer", {{"Hand", canvasPath + "/Pointer"}}));
  tutorial.children.push_back(std::move(canvas));
  return tutorial;
}

ObjectTemplate LevelTemplateBuilder::Pointer() const {
  // The hand's pivot is its fingertip, so TutorialPointer puts the tip on the stack.
  ObjectTemplate pointer = Node("Pointer");
  pointer.active = false;
  pointer.components.push_back(MakeComponent("RectTransform", {{"AnchorMin", {0.5, 0.5}},
                                                           {"AnchorMax", {0.5, 0.5}},
                                                           {"Pivot", {0.37, 0.98}},
                                                           {"SizeDelta", {190, 190}}}));
  pointer.components.push_back(MakeComponent("Image", {{"Sprite", "Hand"}, {"Color", Vec(kHandSkin)}, {"RaycastTarget", false}}));
  return pointer;
}

ObjectTemplate LevelTemplateBuilder::Hint(const LevelFile::TutorialStep& step, int number) const {
  // A banner between the top panel and a board of up to five rows; it takes no pointer hits, so
  // taps go through to the stacks.
  ObjectTemplate hint = Node("Hint" + std::to_string(number));
  hint.active = false;  // the tutorial shows one hint at a time
  hint.components.push_back(MakeComponent("RectTransform", {{"AnchorMin", {0.05, 0.66}},
                                                        {"AnchorMax", {0.95, 0.75}},
                                                        {"SizeDelta", {0, 0}}}));
  // Sideways, a banner at the top beside the bar's column, so the board keeps the height.
  hint.components.push_back(MakeComponent("LandscapeRect", {{"AnchorMin", {0, 1}},
                                                        {"AnchorMax", {1, 1}},
                                                        {"Pivot", {0.5, 1}},
                                                        {"AnchoredPosition", {-182, -24}},
                                                        {"SizeDelta", {-412, 130}}}));
  hint.components.push_back(MakeComponent("Image", {{"Color", Vec(kHintBack)}, {"RaycastTarget", false}}));
  ObjectTemplate label = Node("Label");
  label.components.push_back(MakeComponent("RectTransform", {{"AnchorMin", {0, 0}},
                                                         {"AnchorMax", {1, 1}},
                                                         {"SizeDelta", {-48, 0}}}));
  label.components.push_back(MakeComponent(
      "Text", {{"Content", step.hint}, {"FontSize", 52}, {"Color", Vec(glm::vec4(1.0f))}, {"RaycastTarget", false}}));
  hint.children.push_back(std::move(label));
  return hint;
}

}  // namespace curbside
