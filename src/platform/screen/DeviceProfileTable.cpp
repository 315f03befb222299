/*
 * Holds a fixed set of simulated device profiles and looks them up by name. The vector inside
 * Profiles() is the single source: Find scans it, Names copies its names in table order and
 * NameList joins those, so a new row shows up in all three.
 */
#include "platform/screen/DeviceProfileTable.h"

#include <utility>

namespace curbside {

namespace {

DeviceProfile Make(std::string name, int width, int height, ScreenOrientation orientation, SafeInsets insets,
                   float dpi, bool slow) {
  DeviceProfile p;
  p.name = std::move(name);
  p.width = width;
  p.height = height;
  p.orientation = orientation;
  p.insets = insets;
  p.dpi = dpi;
  p.slow = slow;
  return p;
}

}  // namespace

const std::vector<DeviceProfile>& DeviceProfileTable::Profiles() {
  using O = ScreenOrientation;
  // Built on the first call and kept from then on, so the pointers Find returns into it stay good
  // after the call. The braces fill SafeInsets in field order left, right, top, bottom: the notch
  // row cuts 132 at the top and 63 at the bottom.
  static const std::vector<DeviceProfile> profiles = {
      Make("phone", 1080, 1920, O::Portrait, {}, 420.0f, false),
      Make("notch", 1080, 2340, O::Portrait, {0.0f, 0.0f, 132.0f, 63.0f}, 440.0f, false),
      Make("tablet", 1536, 2048, O::Portrait, {}, 264.0f, false),
      Make("landscape", 1920, 1080, O::LandscapeLeft, {48.0f, 48.0f, 0.0f, 0.0f}, 420.0f, false),
      Make("budget", 720, 1280, O::Portrait, {}, 320.0f, true),
  };
  return profiles;
}

const DeviceProfile* DeviceProfileTable::Find(const std::string& name) {
  for (const DeviceProfile& p : Profiles())
    if (p.name == name) return &p;
  return nullptr;
}

std::vector<std::string> DeviceProfileTable::Names() {
  std::vector<std::string> names;
  for (const DeviceProfile& p : Profiles()) names.push_back(p.name);
  return names;
}

std::string DeviceProfileTable::NameList() {
  std::string list;
  for (const std::string& name : Names()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace curbside
