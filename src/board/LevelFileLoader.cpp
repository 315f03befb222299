/*
 * Turns level files on disk into object templates that the library can serve, or into an extra
 * root of a scene. Every way in first asks ContextFromScene for the passenger template and the
 * stack layer, because LevelTemplateBuilder needs both to expand a level. LoadAll and DeferAll
 * share one file list and one naming scheme and differ only in when LoadFile runs: at once, or
 * inside a callback the library keeps. FileOf goes the other way, from a template name back to its
 * file.
 */
#include "board/LevelFileLoader.h"

#include <algorithm>
#include <vector>

#include "platform/data/JsonFile.h"
#include "platform/data/TemplateLibrary.h"

namespace curbside {

namespace {

constexpr const char* kTemplatesFolder = "templates";

// Depth first: a node's own components are tried before its children, and the first match wins.
// The pointer leads into the template itself, so it lasts only as long as that node does.
const ComponentData* FindComponent(const ObjectTemplate& node, const std::string& type) {
  for (const auto& c : node.components)
    if (c.type == type) return &c;
  for (const auto& child : node.children)
    if (const ComponentData* found = FindComponent(child, type)) return found;
  return nullptr;
}

// The lowest set bit gives the layer: a mask of 1280 (bits 8 and 10) gives 8. A negative number, a
// non-number, zero or a mask with bits only above 31 gives 0.
int LowestLayer(const nlohmann::json& mask) {
  if (!mask.is_number_unsigned()) return 0;
  const auto bits = mask.get<std::uint64_t>();
  for (int layer = 0; layer < 32; ++layer)
    if (bits & (std::uint64_t{1} << layer)) return layer;
  return 0;
}

std::vector<std::filesystem::path> LevelFiles(const std::filesystem::path& dataDir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& folder : std::filesystem::directory_iterator(dataDir, ec)) {
    // Files lying directly in dataDir are passed over. Only a top-level folder called templates is
    // left out; one nested deeper is still searched.
    if (!folder.is_directory() || folder.path().filename() == kTemplatesFolder) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path(), ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no guaranteed order, so sorting keeps the order of loading and of
  // error messages the same on every run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

bool LevelFileLoader::ContextFromScene(const TemplateLibrary& library, const std::string& sceneName,
                                       LevelTemplateBuilder::Context& out, DataErrors& errors) {
  const SceneDefinition* scene = library.FindScene(sceneName);
  if (!scene) {
    errors.Add("level files: no scene named \"" + sceneName + "\" to take the passenger template from");
    return false;
  }
  const ComponentData* resources = nullptr;
  for (const auto& root : scene->roots)
    if (!resources) resources = FindComponent(root, "ResourceManager");
  if (!resources) {
    errors.Add(scene->file + ": no ResourceManager, which names the passenger template of the level files");
    return false;
  }
  // The contains check has to come first: operator[] on a const JSON object must not be given a
  // missing key. A missing field becomes a JSON null, which the string test below turns into a
  // null passenger.
  const nlohmann::json& customer = resources->fields.contains("CustomerTemplate")
                                       ? resources->fields["CustomerTemplate"]
                                       : nlohmann::json();
  out.passenger = customer.is_string() ? library.Find(customer.get<std::string>()) : nullptr;
  if (!out.passenger) {
    errors.Add(scene->file + ": component 'ResourceManager', field 'CustomerTemplate': " +
               (customer.is_string() ? "unknown template '" + customer.get<std::string>() + "'" : "missing"));
    return false;
  }
  out.stackLayer = resources->fields.contains("ItemLayer") ? LowestLayer(resources->fields["ItemLayer"]) : 0;
  return true;
}

// `out` is assigned only after a successful read, so a broken file leaves it as it was.
bool LevelFileLoader::LoadFile(const std::filesystem::path& file, const LevelTemplateBuilder::Context& context,
                               ObjectTemplate& out, DataErrors& errors) {
  LevelFile level;
  if (!LevelFile::Read(file, level, errors)) return false;
  out = LevelTemplateBuilder::Build(level, context);
  return true;
}

bool LevelFileLoader::LoadAll(TemplateLibrary& library, const std::filesystem::path& dataDir,
                              const std::string& sceneName, DataErrors& errors) {
  const std::vector<std::filesystem::path> files = LevelFiles(dataDir);
  // Checked before the scene is looked up, so a data directory without level files succeeds even
  // if the scene has no ResourceManager.
  if (files.empty()) return true;
  LevelTemplateBuilder::Context context;
  if (!ContextFromScene(library, sceneName, context, errors)) return false;
  bool ok = true;
  for (const auto& file : files) {
    ObjectTemplate level;
    if (LoadFile(file, context, level, errors)) {
      library.Add(TemplateName(dataDir, file), std::move(level));
    } else {
      // Remember the failure but go on; the good levels are still added although the result is
      // false.
      ok = false;
    }
  }
  return ok;
}

bool LevelFileLoader::DeferAll(TemplateLibrary& library, const std::filesystem::path& dataDir,
                               const std::string& sceneName, DataErrors& errors) {
  const std::vector<std::filesystem::path> files = LevelFiles(dataDir);
  if (files.empty()) return true;
  LevelTemplateBuilder::Context context;
  if (!ContextFromScene(library, sceneName, context, errors)) return false;
  for (const auto& file : files) {
    // The callback runs after this function has returned, so it must hold its own copies of the
    // path and the context; references to these locals would dangle.
    library.AddDeferred(TemplateName(dataDir, file), [file, context](ObjectTemplate& out, DataErrors& fileErrors) {
      return LoadFile(file, context, out, fileErrors);
    });
  }
  return true;
}

bool LevelFileLoader::PlaceInScene(TemplateLibrary& library, const std::filesystem::path& file,
                                   const std::string& sceneName, DataErrors& errors) {
  const auto content = ReadJsonFile(file, errors);
  return content && PlaceInScene(library, *content, file.string(), sceneName, errors);
}

bool LevelFileLoader::PlaceInScene(TemplateLibrary& library, const nlohmann::json& content, const std::string& file,
                                   const std::string& sceneName, DataErrors& errors) {
  LevelTemplateBuilder::Context context;
  if (!ContextFromScene(library, sceneName, context, errors)) return false;
  LevelFile level;
  if (!LevelFile::Parse(content, file, level, errors)) return false;
  // The dereference relies on ContextFromScene having found this scene above. Work is done on a
  // copy, and only after the level has parsed, so a failure leaves the library's scene unchanged.
  SceneDefinition scene = *library.FindScene(sceneName);
  scene.roots.push_back(LevelTemplateBuilder::Build(level, context));
  library.AddScene(std::move(scene));
  return true;
}

// Works on the path text alone, without touching the disk. A file outside dataDir falls back to
// its bare file name: with dataDir a/levels, b/05.json gives "05". Separators come out as forward
// slashes on every platform, so names compare equal everywhere.
std::string LevelFileLoader::TemplateName(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
  std::filesystem::path relative = file.lexically_relative(dataDir);
  if (relative.empty() || *relative.begin() == "..") relative = file.filename();
  return relative.replace_extension().generic_string();
}

std::optional<std::filesystem::path> LevelFileLoader::FileOf(const std::filesystem::path& dataDir,
                                                             const std::string& name) {
  // The name is compared with those of the files found and never joined to a path, so "../x"
  // simply matches nothing. Each call scans the folders again.
  for (const auto& file : LevelFiles(dataDir))
    if (TemplateName(dataDir, file) == name) return file;
  return std::nullopt;
}

}  // namespace curbside
