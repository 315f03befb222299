#pragma once
#include <string>

namespace curbside {

class ObjectTemplate;

// A field that names a template of the template library ("Customer", "Level_01").
struct TemplateRef {
  std::string name;
  const ObjectTemplate* target = nullptr;  // owned by the library, which outlives every scene

  explicit operator bool() const { return target != nullptr; }
  const ObjectTemplate& operator*() const { return *target; }
};

}  // namespace curbside
