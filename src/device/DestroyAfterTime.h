#pragma once
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

// Destroys its object Time seconds of scaled game time after its first frame (later when the
// game is slowed, never while it is paused).
class DestroyAfterTime : public Component {
 public:
  float Time = 5.0f;  // seconds

  static void Describe(FieldTable<DestroyAfterTime>& t);

 protected:
  void OnStart() override;

 private:
  Routine DestroyLater(float seconds);
};

}  // namespace curbside
