#pragma once
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

// Sits on a canvas and keeps its whole reference area on screen when the phone turns. A portrait
// layout scaled to the screen's width (the canvas default) shrinks to a strip when the screen
// turns to landscape. Here the canvas matches width while the screen is at most as wide, for its
// height, as the reference resolution, and matches height on an upright screen that is wider
// (a tablet), so the authored layout always fits and only gains room along the longer side.
// Held sideways, matching the height would shrink the words to a third of their upright size;
// instead the canvas shows LandscapeHeight reference units from top to bottom (no fewer than the
// reference width across): the panels, anchored to its edges or centre, still fit, and text reads
// at nearly the size it has upright.
// The choice is made every tick, from the screen as it is, so a rotation shows in the same frame.
class CanvasOrientationMatch : public Component {
 public:
  float PortraitMatch = 0.0f;   // the canvas's MatchWidthOrHeight on narrow screens [Limit: 0..1]
  float LandscapeHeight = 1150.0f;  // reference units from top to bottom on a wide screen [Limit: > 0]

  static void Describe(FieldTable<CanvasOrientationMatch>& t);

 protected:
  void OnCreated() override;
  void OnTick() override;

 private:
  void Apply();
  // The match that makes a wide screen show LandscapeHeight units, or the reference width.
  float LandscapeMatchFor(glm::vec2 screen, glm::vec2 reference) const;
};

}  // namespace curbside
