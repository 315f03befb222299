#pragma once
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

// Sits on a canvas and keeps its whole reference area on screen when the phone turns. A portrait
// layout scaled to the screen's width (the canvas default) shrinks to a strip when the screen
// turns to landscape: the panels then fill half the screen and run into each other. Here the
// canvas matches width while the screen is at most as wide, for its height, as the reference
// resolution, and matches height once it is wider (landscape, a wide window or a tablet), so
// the authored layout always fits and only gains room along the longer side.
// The choice is made every tick, from the screen as it is, so a rotation shows in the same frame.
class CanvasOrientationMatch : public Component {
 public:
  float PortraitMatch = 0.0f;   // the canvas's MatchWidthOrHeight on narrow screens [Limit: 0..1]
  float LandscapeMatch = 1.0f;  // on screens wider than the reference shape [Limit: 0..1]

  static void Describe(FieldTable<CanvasOrientationMatch>& t);

 protected:
  void OnCreated() override;
  void OnTick() override;

 private:
  void Apply();
};

}  // namespace curbside
