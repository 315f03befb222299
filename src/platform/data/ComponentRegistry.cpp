/*
 * Runs a type's factory, then stamps on the name it was registered under.
 */
#include "platform/data/ComponentRegistry.h"

namespace curbside {

std::unique_ptr<Component> ComponentRegistry::Create(const TypeInfo& type) const {
  auto component = type.create();
  component->typeName_ = type.name;
  return component;
}

}  // namespace curbside
