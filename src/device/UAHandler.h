#pragma once
#include "platform/animation/Animator.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace curbside {

template <class T>
class FieldTable;

// The hand cursor for recording play videos: hides the system cursor, keeps a hand image under
// the mouse, and sets the "Down" flag of FingerAnim while the primary button is held. With
// ShowCursorOnlyWhenPressing the hand shows only while the button is down (it then needs the
// image; without one it only hides the cursor and drives the flag).
class UAHandler : public Component {
 public:
  Ref<Image> MouseCursorHandImage;  // set in the scene data
  Ref<Animator> FingerAnim;         // optional; receives "Down"
  bool ShowCursorOnlyWhenPressing = false;

  static void Describe(FieldTable<UAHandler>& t);

 protected:
  void OnStart() override;
  void OnTick() override;

 private:
  void FollowMouse(Image& hand);
  void ShowHand(bool visible);
};

}  // namespace curbside
