#pragma once
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

// Sets the target frame rate to 60 before its first tick. The quality watch sets it too; which
// of the two runs last, and so wins, is the scene's order, not this code's.
class CameraFOV : public Component {
 public:
  static constexpr int kTargetFrameRate = 60;

  // Carried by the scene data; nothing reads them.
  bool DisableAutoZooming = false;
  bool UseFOV = false;
  float NarrowScreenFOV = 55.0f;         // degrees
  float NarrowScreenThreshold = 1.999f;  // height over width

  static void Describe(FieldTable<CameraFOV>& t);

 protected:
  void OnStart() override;
};

}  // namespace curbside
