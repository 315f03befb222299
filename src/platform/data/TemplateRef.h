#pragma once
#include <string>

namespace curbside {

class ObjectTemplate;
class TemplateLibrary;

// A field that names a template of the template library ("Customer", "Level_01"). A template the
// library reads only when first used (a level file) is found through `library` at the first use:
// null then when it does not read.
struct TemplateRef {
  std::string name;
  mutable const ObjectTemplate* target = nullptr;  // owned by the library, which outlives every scene
  const TemplateLibrary* library = nullptr;        // set while the target is still unread

  const ObjectTemplate* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  const ObjectTemplate& operator*() const { return *Get(); }
};

}  // namespace curbside
