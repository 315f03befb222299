/*
 * Walks a slash-separated path down nested children, one name per call; the first sibling whose
 * name matches decides, even when later ones share it.
 */
#include "platform/data/ObjectTemplate.h"

namespace curbside {

const ObjectTemplate* ObjectTemplate::FindChild(const std::string& path) const {
  if (path.empty()) return this;
  std::size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (const auto& child : children) {
    if (child.name != head) continue;
    return slash == std::string::npos ? &child : child.FindChild(path.substr(slash + 1));
  }
  return nullptr;
}

}  // namespace curbside
