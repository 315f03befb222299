#pragma once
#include <string_view>
#include <utility>

#include "platform/data/EnumNames.h"

namespace curbside {

// Where a canvas lives. An overlay covers the screen and is laid out in pixels; a world-space
// canvas is a flat panel in the 3D scene, laid out in its own object's units and drawn with the
// meshes.
enum class CanvasRenderMode {
  ScreenSpaceOverlay,
  WorldSpace,
};

template <>
struct EnumNames<CanvasRenderMode> {
  static constexpr std::pair<CanvasRenderMode, std::string_view> table[] = {
      {CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
      {CanvasRenderMode::WorldSpace, "WorldSpace"},
  };
};

}  // namespace curbside
