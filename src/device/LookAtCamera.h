#pragma once
#include "platform/scene/Component.h"

namespace curbside {

class Camera;

// Keeps its object turned towards the main camera, parallel to the screen: every late tick,
// after everything else of the frame has moved, its forward becomes the opposite of the
// camera's forward. The camera is the main camera when this component was created.
class LookAtCamera : public Component {
 protected:
  void OnCreated() override;
  void OnLateTick() override;

 private:
  Ref<Camera> _cam;
};

}  // namespace curbside
