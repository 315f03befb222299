#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/data/FieldCodec.h"

namespace curbside {

// A named list of shader programs to compile before they are first needed, so the first frame
// that shows a bus or an outline does not stall. Names are the renderer's program names.
struct ShaderVariantCollection {
  std::string Name;
  std::vector<std::string> Shaders;

  static void Describe(FieldTable<ShaderVariantCollection>& t);

  int ShaderCount() const { return static_cast<int>(Shaders.size()); }
};

// An optional collection in data: null or absent leaves it unset; an object sets it.
template <>
struct FieldCodec<std::optional<ShaderVariantCollection>> {
  static bool Read(const nlohmann::json& j, std::optional<ShaderVariantCollection>& out, const FieldReader& r) {
    if (j.is_null()) return out.reset(), true;
    ShaderVariantCollection collection;
    if (!FieldCodec<ShaderVariantCollection>::Read(j, collection, r)) return false;
    out = std::move(collection);
    return true;
  }
};

}  // namespace curbside
