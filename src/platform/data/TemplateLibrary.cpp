/*
 * Loads JSON template and scene files into object trees kept by name, and checks them by reading
 * their fields into throwaway components. Validate is a separate step for after loading, when a
 * reference can name a template whichever file came first. A scene entry that names a template
 * becomes a copy of it, so that template has to be loaded or deferred before the scene. A name
 * sits in templates_ once read, in deferred_ while its reader has not run, and in unreadable_
 * after that reader failed; Find is what moves it out of deferred_.
 */
#include "platform/data/TemplateLibrary.h"

#include <algorithm>
#include <set>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/JsonFile.h"
#include "platform/data/TemplateParser.h"
#include "platform/core/Log.h"

namespace curbside {

namespace {

// Resolves paths against the object trees of one file, before anything is instantiated.
class TreeResolver final : public ReferenceResolver {
 public:
  // Keeps plain pointers to the trees and a reference to the registry, so it must not outlive
  // them; the validators below build one on the stack for a single call.
  TreeResolver(std::vector<const ObjectTemplate*> roots, const ComponentRegistry& registry)
      : roots_(std::move(roots)), registry_(registry) {}
  // A true result still leaves object null, as there is no GameObject to hand out yet.
  bool Resolve(const std::string& path, GameObject*& object) const override {
    object = nullptr;
    return Node(path) != nullptr;
  }
  // Types the registry does not know are skipped here; ValidateTree reports them.
  bool HasComponent(const std::string& path, const std::function<bool(const Component&)>& matches) const override {
    const ObjectTemplate* node = Node(path);
    if (!node) return false;
    // Only a built component can tell its C++ type; a scratch one, without hooks, is enough.
    for (const auto& data : node->components)
      if (const auto* type = registry_.Find(data.type); type && matches(*registry_.Create(*type))) return true;
    return false;
  }

 private:
  // The first segment picks the root and the rest is looked up below it: "A/B/C" needs a root A
  // with the child path "B/C", while "A" is the root itself. With several roots named A, the
  // search goes on until one of them has the child.
  const ObjectTemplate* Node(const std::string& path) const {
    std::size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (const ObjectTemplate* root : roots_) {
      if (root->name != head) continue;
      const ObjectTemplate* node = slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
      if (node) return node;
    }
    return nullptr;
  }

  std::vector<const ObjectTemplate*> roots_;
  const ComponentRegistry& registry_;
};

// Walks the tree depth first. In each `ok = check && ok` the check stands first, so it still runs
// after an earlier failure and one pass gathers the faults of the whole tree.
bool ValidateTree(const ObjectTemplate& node, const std::string& parentPath, const ReferenceResolver& resolver,
                  const TemplateLibrary& library, DataErrors& errors) {
  // Root "A" with a child "B" gives "A", then "A/B": the same form of path the resolver takes.
  const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
  bool ok = true;
  for (const auto& data : node.components) {
    const auto* type = library.Registry().Find(data.type);
    DataLocation where{node.sourceFile, path, data.type, ""};
    if (!type) {
      errors.Add(where, "unknown component type");
      ok = false;
      continue;
    }
    auto scratch = library.Registry().Create(*type);
    FieldReader reader{where, &errors, &resolver, &library};
    ok = type->readFields(*scratch, data.fields, reader) && ok;
  }
  for (const auto& child : node.children) ok = ValidateTree(child, path, resolver, library, errors) && ok;
  return ok;
}

}  // namespace

// The reader's resolver decides whether object becomes a real one or stays null; a reader without
// a resolver makes any path dangling.
bool ResolveObjectPath(const nlohmann::json& j, GameObject*& object, const FieldReader& r) {
  if (!j.is_string()) return r.Error("expected an object path"), false;
  if (!r.resolver || !r.resolver->Resolve(j.get<std::string>(), object)) {
    return r.Error("dangling reference '" + j.get<std::string>() + "'"), false;
  }
  return true;
}

bool ResolveTemplateRef(const std::string& name, TemplateRef& out, const FieldReader& r) {
  if (!r.templates || !r.templates->Has(name)) return r.Error("unknown template '" + name + "'"), false;
  out.name = name;
  // FindRead does not run a deferred reader, so checking one template does not pull in those it
  // refers to. Such a reference keeps the library instead, and Get looks the name up on first use.
  out.target = r.templates->FindRead(name);
  out.library = out.target ? nullptr : r.templates;
  return true;
}

// A found target is kept for later calls. A failed lookup leaves it null, so the next call asks
// the library again, which must still be alive.
const ObjectTemplate* TemplateRef::Get() const {
  if (!target && library) target = library->Find(name);
  return target;
}

bool TemplateLibrary::LoadTemplateFile(const std::filesystem::path& file, DataErrors& errors) {
  auto json = ReadJsonFile(file, errors);
  if (!json) return false;
  DataLocation where{file.string(), "", "", ""};
  // The [] of a non-const object adds a null for a missing key, and is_string is then false.
  // is_object has to come first, because [] with a key throws on an array.
  if (!json->is_object() || !(*json)["template"].is_string() || !json->contains("object")) {
    errors.Add(where, "a template file needs \"template\" (its name) and \"object\"");
    return false;
  }
  ObjectTemplate root;
  if (!TemplateParser(registry_, file.string()).Parse((*json)["object"], root, errors)) return false;
  Add((*json)["template"].get<std::string>(), std::move(root));
  return true;
}

// The entry must be an object that has "template", as LoadSceneFile checks: [] on a const value
// requires the key to exist. On false, out may already be partly filled.
bool TemplateLibrary::InstanceOfTemplate(const nlohmann::json& entry, const std::filesystem::path& file,
                                         ObjectTemplate& out, DataErrors& errors) const {
  DataLocation where{file.string(), "", "", "template"};
  // Find, not FindRead: the copy needs the contents now, so a deferred template is read here.
  const ObjectTemplate* source = entry["template"].is_string() ? Find(entry["template"].get<std::string>()) : nullptr;
  if (!source) {
    errors.Add(where, "unknown template " + entry["template"].dump());
    return false;
  }
  // A full copy, so the overrides below leave the stored template as it was.
  out = *source;
  FieldReader reader{where, &errors, nullptr, nullptr};
  bool ok = true;
  for (auto& [key, value] : entry.items()) {
    reader.where.field = key;
    if (key == "template") continue;
    if (key == "name") {
      ok = FieldCodec<std::string>::Read(value, out.name, reader) && ok;
    } else if (key == "position") {
      ok = FieldCodec<glm::vec3>::Read(value, out.position, reader) && ok;
    } else if (key == "active") {
      ok = FieldCodec<bool>::Read(value, out.active, reader) && ok;
    } else {
      reader.Error("unknown key (a template instance takes name, position and active)");
      ok = false;
    }
  }
  return ok;
}

// Each object is tried even after a failure, so one load reports the faults of them all, but the
// scene is added only when none failed. Otherwise a scene already stored under that name stays.
bool TemplateLibrary::LoadSceneFile(const std::filesystem::path& file, DataErrors& errors) {
  auto json = ReadJsonFile(file, errors);
  if (!json) return false;
  DataLocation where{file.string(), "", "", ""};
  if (!json->is_object() || !(*json)["scene"].is_string() || !(*json)["objects"].is_array()) {
    errors.Add(where, "a scene file needs \"scene\" (its name) and \"objects\" (an array)");
    return false;
  }
  SceneDefinition scene;
  scene.name = (*json)["scene"].get<std::string>();
  scene.file = file.string();
  bool ok = true;
  TemplateParser parser(registry_, file.string());
  for (const auto& object : (*json)["objects"]) {
    ObjectTemplate root;
    bool parsed = object.is_object() && object.contains("template") ? InstanceOfTemplate(object, file, root, errors)
                                                                     : parser.Parse(object, root, errors);
    if (parsed) {
      scene.roots.push_back(std::move(root));
    } else {
      ok = false;
    }
  }
  if (ok) AddScene(std::move(scene));
  return ok;
}

// Only a missing dir is an error; a missing templates folder or scene.json is passed over.
bool TemplateLibrary::LoadDirectory(const std::filesystem::path& dir, DataErrors& errors) {
  if (!std::filesystem::is_directory(dir)) {
    errors.Add(dir.string() + ": data directory not found");
    return false;
  }
  bool ok = true;
  std::vector<std::filesystem::path> templateFiles;
  std::filesystem::path templateDir = dir / "templates";
  if (std::filesystem::is_directory(templateDir)) {
    for (auto& entry : std::filesystem::recursive_directory_iterator(templateDir))
      if (entry.path().extension() == ".json") templateFiles.push_back(entry.path());
  }
  // Directory iteration has no set order. Sorting fixes which file wins when two give the same
  // template name: of a.json and b.json, the later b.json stays.
  std::sort(templateFiles.begin(), templateFiles.end());
  for (auto& file : templateFiles) ok = LoadTemplateFile(file, errors) && ok;
  std::filesystem::path sceneFile = dir / "scene.json";
  if (std::filesystem::exists(sceneFile)) ok = LoadSceneFile(sceneFile, errors) && ok;
  return ok;
}

const ObjectTemplate& TemplateLibrary::Add(const std::string& name, ObjectTemplate objectTemplate) {
  deferred_.erase(name);
  unreadable_.erase(name);
  auto& slot = templates_[name];
  if (slot) {
    *slot = std::move(objectTemplate);  // keeps pointers held by TemplateRefs valid
  } else {
    slot = std::make_unique<ObjectTemplate>(std::move(objectTemplate));
  }
  return *slot;
}

// The reader runs at the first Find that has no read template of this name, so whatever it
// captures must live until then. A second call for the same name replaces the reader.
void TemplateLibrary::AddDeferred(const std::string& name, Reader read) {
  unreadable_.erase(name);
  deferred_[name] = std::move(read);
}

void TemplateLibrary::AddScene(SceneDefinition scene) {
  // Copied first, because the move on the next line takes the name along with the scene.
  std::string name = scene.name;
  scenes_[name] = std::move(scene);
}

// The template is its own only root, so its reference paths start with its own name.
bool TemplateLibrary::ValidateTemplate(const ObjectTemplate& objectTemplate, DataErrors& errors) const {
  TreeResolver resolver({&objectTemplate}, registry_);
  return ValidateTree(objectTemplate, "", resolver, *this, errors);
}

// The resolver gets all roots before the first is checked, so an object in the first root may
// refer to one in the last.
bool TemplateLibrary::ValidateScene(const SceneDefinition& scene, DataErrors& errors) const {
  std::vector<const ObjectTemplate*> roots;
  for (const auto& r : scene.roots) roots.push_back(&r);
  TreeResolver resolver(roots, registry_);
  bool ok = true;
  for (const auto& r : scene.roots) ok = ValidateTree(r, "", resolver, *this, errors) && ok;
  return ok;
}

// Covers templates already read; a deferred one is checked by ReadDeferred when it is first
// wanted.
bool TemplateLibrary::Validate(DataErrors& errors) const {
  DataErrors found;
  bool ok = true;
  for (const auto& [name, t] : templates_) ok = ValidateTemplate(*t, found) && ok;
  for (const auto& [name, s] : scenes_) ok = ValidateScene(s, found) && ok;
  // A template placed in a scene is a copy of one checked just before: its faults are told once.
  std::set<std::string> told(errors.Messages().begin(), errors.Messages().end());
  for (const std::string& message : found.Messages())
    if (told.insert(message).second) errors.Add(message);
  // Can be false with nothing added, when errors already held the messages found.
  return ok;
}

// Although const, a first call may run a reader and change the maps, so calls must not overlap on
// several threads.
const ObjectTemplate* TemplateLibrary::Find(const std::string& name) const {
  if (const ObjectTemplate* read = FindRead(name)) return read;
  return ReadDeferred(name);
}

const ObjectTemplate* TemplateLibrary::FindRead(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

// An unreadable name still counts as known: a reference to it is accepted, and Get then returns
// null.
bool TemplateLibrary::Has(const std::string& name) const {
  return templates_.count(name) > 0 || deferred_.count(name) > 0 || unreadable_.count(name) > 0;
}

const ObjectTemplate* TemplateLibrary::ReadDeferred(const std::string& name) const {
  auto it = deferred_.find(name);
  if (it == deferred_.end()) return nullptr;
  // The entry is taken out before the reader runs, so a Find of the same name from inside it
  // returns null instead of recursing.
  const Reader read = std::move(it->second);
  deferred_.erase(it);
  ObjectTemplate objectTemplate;
  DataErrors errors;
  if (!read(objectTemplate, errors) || !ValidateTemplate(objectTemplate, errors)) {
    for (const std::string& message : errors.Messages()) Debug::LogError(message);
    // Marked so that later calls return null without reading or logging again, until Add or
    // AddDeferred gives the name a new source.
    unreadable_.insert(name);
    return nullptr;
  }
  auto& slot = templates_[name];
  slot = std::make_unique<ObjectTemplate>(std::move(objectTemplate));
  return slot.get();
}

const SceneDefinition* TemplateLibrary::FindScene(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : &it->second;
}

// Lists deferred and unreadable names too, without running a reader. Each group is sorted by
// itself but they are appended in turn, so "a", "c" followed by "b" needs the final sort.
std::vector<std::string> TemplateLibrary::TemplateNames() const {
  std::vector<std::string> names;
  for (const auto& [name, t] : templates_) names.push_back(name);
  for (const auto& [name, read] : deferred_) names.push_back(name);
  names.insert(names.end(), unreadable_.begin(), unreadable_.end());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace curbside
