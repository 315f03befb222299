#include "app/LevelPlacement.h"

#include "board/LevelFile.h"
#include "board/LevelFileLoader.h"
#include "board/LevelTemplateBuilder.h"

namespace curbside {

LevelPlacement::LevelPlacement(TemplateLibrary& library, std::string sceneName)
    : library_(library), sceneName_(std::move(sceneName)), original_(*library.FindScene(sceneName_)) {}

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
  if (level == placed_) return;
  SceneDefinition scene = original_;
  if (level) scene.roots.push_back(*level);
  library_.AddScene(std::move(scene));
  placed_ = level;
}

}  // namespace curbside
