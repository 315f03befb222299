/*
 * Places a level's template in a scene of the library and answers which levels that scene can
 * play. Placing works from a copy of the scene taken at construction, so each level replaces the
 * last one instead of joining it. The static queries keep no state: they search the scene's object
 * trees for a level or a loader and read the loader's lists from its raw fields.
 */
#include "app/LevelPlacement.h"

#include "board/LevelFile.h"
#include "board/LevelFileLoader.h"
#include "board/LevelTemplateBuilder.h"

namespace curbside {

namespace {

// Searches depth first, an object's own components before its children, and returns the first
// match or null. The pointer leads into the given object and lasts no longer than it does.
const ComponentData* FindComponent(const ObjectTemplate& object, const std::string& type) {
  for (const auto& component : object.components)
    if (component.type == type) return &component;
  for (const auto& child : object.children)
    if (const ComponentData* found = FindComponent(child, type)) return found;
  return nullptr;
}

bool HoldsALevel(const ObjectTemplate& object) {
  if (object.tag == "Level") return true;
  for (const auto& child : object.children)
    if (HoldsALevel(child)) return true;
  return false;
}

}  // namespace

// The scene is looked up through the member because the parameter has already been moved from;
// sceneName_ must therefore stay declared before original_.
LevelPlacement::LevelPlacement(TemplateLibrary& library, std::string sceneName)
    : library_(library), sceneName_(std::move(sceneName)), original_(*library.FindScene(sceneName_)) {}

// The output is assigned only after both the context and the level file were read, so a failure
// leaves it as it was.
bool LevelPlacement::Expand(const nlohmann::json& content, const std::string& file, ObjectTemplate& out,
                            DataErrors& errors) const {
  LevelTemplateBuilder::Context context;
  if (!LevelFileLoader::ContextFromScene(library_, sceneName_, context, errors)) return false;
  LevelFile level;
  if (!LevelFile::Parse(content, file, level, errors)) return false;
  out = LevelTemplateBuilder::Build(level, context);
  return true;
}

void LevelPlacement::Place(const ObjectTemplate* level) {
  // Levels are told apart by address, not content: placing the same pointer again does nothing,
  // nor does placing null before any level.
  if (level == placed_) return;
  SceneDefinition scene = original_;
  if (level) scene.roots.push_back(*level);
  library_.AddScene(std::move(scene));
  placed_ = level;
}

std::vector<std::string> LevelPlacement::LevelList(const TemplateLibrary& library, const std::string& sceneName,
                                                  const char* field) {
  std::vector<std::string> names;
  const SceneDefinition* scene = library.FindScene(sceneName);
  const ComponentData* loader = nullptr;
  if (scene)
    for (const auto& root : scene->roots)
      if (!loader) loader = FindComponent(root, "LevelLoader");
  // The field must be known to exist before it is indexed, since indexing a missing key of const
  // JSON is undefined.
  if (!loader || !loader->fields.contains(field) || !loader->fields[field].is_array()) return names;
  // An entry that is not a string becomes an empty name, so the later entries keep their
  // positions.
  for (const auto& entry : loader->fields[field]) names.push_back(entry.is_string() ? entry.get<std::string>() : "");
  return names;
}

bool LevelPlacement::HasLevelToPlay(const TemplateLibrary& library, const std::string& sceneName) {
  const SceneDefinition* scene = library.FindScene(sceneName);
  if (!scene) return false;
  bool loader = false;
  for (const auto& root : scene->roots) {
    if (HoldsALevel(root)) return true;
    loader = loader || FindComponent(root, "LevelLoader");
  }
  // The lists matter only when a loader was found; they are read from the first one in root order.
  return !loader || !LevelList(library, sceneName, "FirstLevels").empty() ||
         !LevelList(library, sceneName, "LoopingLevels").empty();
}

std::string LevelPlacement::LevelAt(const TemplateLibrary& library, const std::string& sceneName,
                                    std::int32_t savedLevel) {
  const auto first = LevelList(library, sceneName, "FirstLevels");
  const auto looping = LevelList(library, sceneName, "LoopingLevels");
  // A negative saved level counts as 0.
  const std::int64_t level = std::max<std::int32_t>(savedLevel, 0);
  if (level < static_cast<std::int64_t>(first.size())) return first[static_cast<std::size_t>(level)];
  // Also keeps the remainder below from dividing by zero.
  if (looping.empty()) return {};
  // Past the first list the looping one repeats: with 2 first and 3 looping levels, saved level 6
  // gives (6 - 2) % 3 = 1, the second looping level.
  return looping[static_cast<std::size_t>((level - static_cast<std::int64_t>(first.size())) %
                                          static_cast<std::int64_t>(looping.size()))];
}

}  // namespace curbside
