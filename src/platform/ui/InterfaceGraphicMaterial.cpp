/*
 * Looks up integer shader properties by identifier and supplies the shared default material.
 */
#include "platform/ui/InterfaceGraphicMaterial.h"

#include <vector>

namespace curbside {

// The first name asked for gets 1, the next new one 2, and asking for the first again gives 1.
// Identifiers depend on the order of first use, so they must not be kept between runs.
int InterfaceGraphicMaterial::PropertyToId(std::string_view name) {
  // Names are few (one per shader property), so a list searched in order is enough.
  static std::vector<std::string> names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i) + 1;
  names.emplace_back(name);
  return static_cast<int>(names.size());
}

std::shared_ptr<const InterfaceGraphicMaterial> InterfaceGraphicMaterial::Default() {
  static const std::shared_ptr<const InterfaceGraphicMaterial> material =
      std::make_shared<InterfaceGraphicMaterial>("Default Interface Material");
  return material;
}

std::optional<int> InterfaceGraphicMaterial::GetInt(int propertyId) const {
  auto it = ints_.find(propertyId);
  if (it == ints_.end()) return std::nullopt;
  return it->second;
}

DepthCompare InterfaceGraphicMaterial::DepthTest(DepthCompare unset) const {
  auto value = GetInt(PropertyToId(kDepthTestModeProperty));
  // The range is checked before the cast: a stored 9 or -1 gives unset.
  if (!value || *value < 0 || *value > static_cast<int>(DepthCompare::Always)) return unset;
  return static_cast<DepthCompare>(*value);
}

}  // namespace curbside
