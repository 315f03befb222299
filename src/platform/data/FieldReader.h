#pragma once
#include <functional>
#include <string>

#include "platform/data/DataErrors.h"

namespace curbside {

class Component;
class GameObject;
class TemplateLibrary;

// Turns a reference path of the data into an object. At validation time there are no objects
// yet: the resolver then only says whether the path names something.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  virtual bool Resolve(const std::string& path, GameObject*& object) const = 0;
  // Validation time: whether the data gives the object at path a component `matches` accepts.
  virtual bool HasComponent(const std::string& /*path*/,
                            const std::function<bool(const Component&)>& /*matches*/) const {
    return true;
  }
};

// What a field codec needs while it reads one value: where it is (for errors), how to resolve
// references, and the template library.
struct FieldReader {
  DataLocation where;
  DataErrors* errors = nullptr;
  const ReferenceResolver* resolver = nullptr;
  const TemplateLibrary* templates = nullptr;

  void Error(const std::string& message) const {
    if (errors) errors->Add(where, message);
  }
};

}  // namespace curbside
