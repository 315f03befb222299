#pragma once
#include <string_view>
#include <utility>

#include "platform/data/EnumNames.h"

namespace curbside {

// How the device is held. Only the two landscape values count as landscape.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

inline bool IsLandscape(ScreenOrientation o) {
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

template <>
struct EnumNames<ScreenOrientation> {
  static constexpr std::pair<ScreenOrientation, std::string_view> table[] = {
      {ScreenOrientation::Portrait, "Portrait"},
      {ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
      {ScreenOrientation::LandscapeLeft, "LandscapeLeft"},
      {ScreenOrientation::LandscapeRight, "LandscapeRight"},
  };
};

}  // namespace curbside
