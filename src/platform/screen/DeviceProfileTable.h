#pragma once
#include <string>
#include <vector>

#include "platform/screen/DeviceProfile.h"

namespace curbside {

// The devices --device can name:
//   phone      1080 x 1920 portrait (9:16), nothing cut off
//   notch      1080 x 2340 portrait, a notch over the top 132 px and a home indicator over the
//              bottom 63 px (taller than 2:1, so the narrow-screen layout applies)
//   tablet     1536 x 2048 portrait (3:4), nothing cut off
//   landscape  1920 x 1080 landscape left, rounded corners cutting 48 px off each side
//   budget     720 x 1280 portrait, a slow device
class DeviceProfileTable {
 public:
  // Null for an unknown name. Names are lower case and matched exactly.
  static const DeviceProfile* Find(const std::string& name);
  // Every name, in the order above.
  static std::vector<std::string> Names();
  // "phone, notch, tablet, landscape, budget": for error messages.
  static std::string NameList();

 private:
  static const std::vector<DeviceProfile>& Profiles();
};

}  // namespace curbside
