#pragma once
#include <nlohmann/json.hpp>

#include "platform/audio/AudioClipRef.h"
#include "platform/data/FieldCodec.h"

namespace curbside {

// Clip fields are written as the clip's name, or null for none. The name is not checked here:
// the loader has no audio system, and an unknown name simply plays nothing.
template <>
struct FieldCodec<AudioClipRef> {
  static bool Read(const nlohmann::json& j, AudioClipRef& out, const FieldReader& r) {
    if (j.is_null()) return out = AudioClipRef{}, true;
    if (!j.is_string()) return r.Error("expected a clip name"), false;
    out.name = j.get<std::string>();
    return true;
  }
};

}  // namespace curbside
